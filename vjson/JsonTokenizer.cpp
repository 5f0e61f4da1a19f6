/*
 * Appends the JSON text of single values to one static string. GetWriter empties it and returns a
 * reference, each Write adds at its end, and the caller must take the text before the next
 * GetWriter clears it. Vectors, quaternions and rects go through WriteStructure, which formats
 * each component with Write(float).
 */
#include "vjson/JsonTokenizer.h"

#include <charconv>

#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"
#include "vjson/JsonEscape.h"

namespace vexa {
namespace {

template <typename T>
void AppendInteger(std::string& out, T value) {
  // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters, so 24
  // always suffice and the error code needs no check. to_chars adds no terminator, hence the
  // append by pointer range.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

}  // namespace

std::string& JsonTokenizer::Buffer() {
  static std::string writer;
  return writer;
}

std::string& JsonTokenizer::GetWriter() {
  std::string& b = Buffer();
  b.clear();
  return b;
}

void JsonTokenizer::PutString(std::string_view text) {
  std::string& b = Buffer();
  b.push_back('"');
  // The escaped text arrives in pieces that go straight into the buffer, between the quotes added
  // here.
  detail::EscapeJsonUnits(text, [&b](std::string_view piece) { b.append(piece); });
  b.push_back('"');
}

void JsonTokenizer::Write(const char* str) {
  if (str)
    PutString(str);
  else
    Buffer().append("null");
}

void JsonTokenizer::Write(const std::optional<std::string>& str) {
  // Tests presence, not length: an empty string that is present is written as a pair of quotes,
  // not as null.
  if (str)
    PutString(*str);
  else
    Buffer().append("null");
}

void JsonTokenizer::Write(bool boolean) { Buffer().append(boolean ? "true" : "false"); }
void JsonTokenizer::Write(int32_t number) { AppendInteger(Buffer(), number); }
void JsonTokenizer::Write(int64_t number) { AppendInteger(Buffer(), number); }
void JsonTokenizer::Write(uint64_t number) { AppendInteger(Buffer(), number); }

void JsonTokenizer::Write(float number) {
  eng::text::AppendFloating(Buffer(), number, true, "F3", eng::Culture::Invariant());
}

void JsonTokenizer::Write(double number) {
  // Built apart from the shared buffer, because the searches below must see this number alone; a
  // point from a value written earlier would otherwise count.
  std::string text;
  eng::text::AppendFloating(text, number, false, "0.000", eng::Culture::Current());
  if (text.find('.') == std::string::npos && text.find('E') == std::string::npos) text += ".0";
  Buffer().append(text);
}

// Names are copied without escaping, so they must need none. The fields x = 1 and y = 2.5 give
// {"x":1.000,"y":2.500}, in list order.
void JsonTokenizer::WriteStructure(std::initializer_list<std::pair<const char*, float>> fields) {
  std::string& b = Buffer();
  b.push_back('{');
  bool first = true;
  for (const auto& [name, value] : fields) {
    if (!first) b.push_back(',');
    first = false;
    b.push_back('"');
    b += name;
    b += "\":";
    Write(value);
  }
  b.push_back('}');
}

void JsonTokenizer::Write(const eng::Quaternion& q) {
  WriteStructure({{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
}
void JsonTokenizer::Write(const eng::Vector4& v) {
  WriteStructure({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
}
void JsonTokenizer::Write(const eng::Vector3& v) { WriteStructure({{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
void JsonTokenizer::Write(const eng::Vector2& v) { WriteStructure({{"x", v.x}, {"y", v.y}}); }
void JsonTokenizer::Write(const eng::Rect& r) {
  WriteStructure({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
}

}  // namespace vexa
