/*
 * Turns a sequence of token calls into JSON text. A token is first checked and counted against the
 * current nesting level, then gets its comma and line break, then its indentation and characters.
 * The pending-value flag changes last, because the earlier steps read it. The levels live on a
 * stack whose top is the current one, except after the root closes, when a saved copy takes that
 * place. Characters go straight into a string when the sink has one, otherwise through the sink's
 * virtual calls. The static number and quoting functions use none of this state and write to raw
 * memory.
 */
#include "vjson/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/text/NumberText.h"
#include "vjson/JsonEscape.h"
#include "vjson/JsonException.h"
#include "vjson/StringWriter.h"
#include "vjson/TextWriter.h"

namespace vexa {
namespace {

// Built on the first call and never changed afterwards, so views and references to its strings
// stay valid for the whole run.
const std::array<std::string, 1000>& IntCache() {
  static const std::array<std::string, 1000> cache = [] {
    std::array<std::string, 1000> c;
    for (int i = 0; i < 1000; ++i) c[i] = std::to_string(i);
    return c;
  }();
  return cache;
}

template <typename T>
std::string_view IntegerText(T value, char (&buf)[24]) {
  // The longest 64-bit texts, such as -9223372036854775808, have 20 characters, so 24 are enough
  // and the error code needs no look. The returned view points into the caller's buffer.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string_view(buf, static_cast<size_t>(res.ptr - buf));
}

// A byte that is not plain: outside 0x20..0x7E, or the quote or the backslash.
inline bool Special(unsigned char b) { return b < 0x20 || b > 0x7E || b == '"' || b == '\\'; }

// Whether any of eight bytes is not plain (exact for "any", not for which one).
inline bool AnySpecial(uint64_t x) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  // Subtracting one from a zero byte sets its high bit. The borrow can wrongly flag a byte above,
  // but only when a real zero lies below, so the answer for the whole word holds. XOR with a
  // repeated character turns that character into zero: 0x22 ^ 0x22 for the quote.
  auto someZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  return ((x & kHigh) | ((x - kOnes * 0x20) & ~x & kHigh) | someZero(x ^ (kOnes * '"')) |
          someZero(x ^ (kOnes * '\\')) | someZero(x ^ (kOnes * 0x7F))) != 0;
}

}  // namespace

JsonWriter::JsonWriter() {
  inst_string_builder = std::make_unique<std::string>();
  // The sink refers to the string made just before, so the string has to exist first.
  own_sink = std::make_unique<StringWriter>(*inst_string_builder);
  writer = own_sink.get();
  direct = inst_string_builder.get();
  Init();
}

// inst_string_builder stays null here, which is how Reset knows to leave the caller's text alone.
JsonWriter::JsonWriter(std::string& buffer) {
  own_sink = std::make_unique<StringWriter>(buffer);
  writer = own_sink.get();
  direct = &buffer;
  Init();
}

JsonWriter::JsonWriter(vexa::TextWriter& sink) : JsonWriter(&sink) {}

JsonWriter::JsonWriter(vexa::TextWriter* sink) {
  if (sink == nullptr) throw eng::ArgumentNull("writer");
  writer = sink;
  // Any other kind of sink leaves direct null, and Emit then uses the virtual calls.
  if (auto* s = dynamic_cast<StringWriter*>(sink)) direct = &s->GetStringBuilder();
  Init();
}

// Defined here because the header only declares StringWriter, and unique_ptr needs the complete
// type to delete it.
JsonWriter::~JsonWriter() = default;

void JsonWriter::Init() {
  has_reached_end = false;
  indent_value = 1;
  indentation = 0;
  pretty_print = false;
  validate = true;
  ctx_stack.clear();
  ctx_stack.reserve(16);
  // The base level is neither array nor object. It is what stands around the root value.
  ctx_stack.emplace_back();
  context = &ctx_stack.back();
}

void JsonWriter::SetIndentValue(int32_t value) {
  // Dividing by the old step gives the depth: indentation 4 at step 2 is depth 2, which becomes 6
  // at step 3.
  indentation = eng::Div(indentation, indent_value) * value;
  indent_value = value;
}

void JsonWriter::Reset(bool escape) {
  has_reached_end = false;
  escapeStrings = escape;
  ctx_stack.clear();
  ctx_stack.emplace_back();
  // The pointer may still refer to the closed root's copy or to a level just cleared, so it has to
  // be set again.
  context = &ctx_stack.back();
  if (inst_string_builder) inst_string_builder->clear();
}

std::string JsonWriter::ToString() const {
  return inst_string_builder ? *inst_string_builder : std::string();
}

std::string JsonWriter::ToStringFast(int32_t number) {
  // The cast turns negatives into large values, -1 into 4294967295, so one comparison checks both
  // bounds.
  if (static_cast<uint32_t>(number) < 1000u) return IntCache()[static_cast<size_t>(number)];
  return std::to_string(number);
}

// Nothing here checks for room. The caller must provide QuotedMax, six characters for each byte
// plus the quotes: 20 for a text of 3 bytes.
char* JsonWriter::PutQuoted(char* to, std::string_view str) {
  *to++ = '"';
  // The plain run is copied while it is scanned, eight bytes at a time: names and texts are
  // mostly plain.
  const char* from = str.data();
  const size_t n = str.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, from + i, sizeof x);
    // Leaves i at the start of this block, since the test can't tell which byte it was. The byte
    // loop below finds it.
    if (AnySpecial(x)) break;
    std::memcpy(to + i, &x, sizeof x);
  }
  for (; i < n && !Special(static_cast<unsigned char>(from[i])); ++i) to[i] = from[i];
  to += i;
  // The bytes before i are all ASCII, so the cut never splits a multi-byte character of
  // well-formed UTF-8.
  if (i != n) {
    detail::EscapeJsonUnits(str.substr(i), [&to](std::string_view piece) {
      std::memcpy(to, piece.data(), piece.size());
      to += piece.size();
    });
  }
  *to++ = '"';
  return to;
}

char* JsonWriter::PutNumber(char* to, int32_t number) {
  if (static_cast<uint32_t>(number) < 1000u) {
    const std::string& cached = IntCache()[static_cast<size_t>(number)];
    std::memcpy(to, cached.data(), cached.size());
    return to + cached.size();
  }
  return std::to_chars(to, to + kNumberMax, number).ptr;
}

char* JsonWriter::PutNumber(char* to, int64_t number) {
  return std::to_chars(to, to + kNumberMax, number).ptr;
}

char* JsonWriter::PutNumber(char* to, double number) {
  // WriteDouble is given no end pointer, so the promised room is compared with its longest text at
  // compile time.
  static_assert(kNumberMax >= eng::text::kDoubleTextMax);
  return eng::text::WriteDouble(to, number);
}

void JsonWriter::IntToHex(int32_t n, char hex[4]) {
  char esc[6];
  detail::HexUnit(static_cast<char32_t>(n), esc);
  // The digits start at index 2 of the six-character escape.
  for (int i = 0; i < 4; ++i) hex[i] = esc[i + 2];
}

[[gnu::always_inline]] inline void JsonWriter::Emit(std::string_view text) {
  if (!direct) {
    writer->Write(text);
  } else if (text.size() <= 4) {
    // Punctuation, literals and small numbers: cheaper than a copy call.
    for (const char c : text) direct->push_back(c);
  } else {
    direct->append(text);
  }
}

[[gnu::always_inline]] inline void JsonWriter::Emit(char c) {
  if (direct)
    direct->push_back(c);
  else
    writer->Write(c);
}

// Runs before any text is emitted, so a throw leaves the output as it was, though the level's
// count has already risen. In {"a":1,"b":2} the names raise the count to 1 and 2, while the values
// are not counted because a name is pending.
inline void JsonWriter::DoValidation(Condition cond) {
  // Counted even with validation off: the commas depend on it.
  if (!context->ExpectingValue) ++context->Count;
  if (!validate) return;
  if (has_reached_end) throw JsonException("A complete JSON symbol has already been written");
  const WriterContext& c = *context;
  switch (cond) {
    case Condition::InArray:
      if (!c.InArray) throw JsonException("Can't close an array here");
      break;
    case Condition::InObject:
      if (!c.InObject || c.ExpectingValue) throw JsonException("Can't close an object here");
      break;
    case Condition::NotAProperty:
      if (c.InObject && !c.ExpectingValue) throw JsonException("Expected a property");
      break;
    case Condition::Property:
      if (!c.InObject || c.ExpectingValue) throw JsonException("Can't add a property here");
      break;
    case Condition::Value:
      // The base level has neither flag, so with validation on a bare number or string can't be
      // the root. An object or array start passes its own check there.
      if (!c.InArray && (!c.InObject || !c.ExpectingValue)) throw JsonException("Can't add a value here");
      break;
  }
}

inline void JsonWriter::PutNewline(bool add_comma) {
  // The count already includes the current token, so above 1 means something came before it.
  // Closing calls pass false: in [1] the bracket is counted second and would otherwise get a
  // comma.
  if (add_comma && !context->ExpectingValue && context->Count > 1) Emit(',');
  // This holds for the root's opening too, so pretty text begins with a line break.
  if (pretty_print && !context->ExpectingValue) Emit('\n');
}

// A value after a property name stays on the name's line and gets no indentation.
inline void JsonWriter::Put(std::string_view str) {
  if (pretty_print && !context->ExpectingValue && indentation > 0) {
    if (direct)
      direct->append(static_cast<size_t>(indentation), ' ');
    else
      for (int32_t i = 0; i < indentation; ++i) writer->Write(' ');
  }
  Emit(str);
}

void JsonWriter::PutString(std::string_view str) {
  // An empty text writes just the indentation, which must come before the opening quote.
  Put(std::string_view());
  if (direct && !escapeStrings) {
    // The common case: a text with nothing to escape goes out in one piece.
    size_t i = 0;
    while (i < str.size() && !Special(static_cast<unsigned char>(str[i]))) ++i;
    if (i == str.size()) {
      std::string& out = *direct;
      out.reserve(out.size() + str.size() + 3);  // room for a following ':' too
      out.push_back('"');
      out.append(str);
      out.push_back('"');
      return;
    }
  }
  if (escapeStrings) Emit('\\');
  Emit('"');
  detail::EscapeJsonUnits(str, [this](std::string_view piece) { Emit(piece); });
  if (escapeStrings) Emit('\\');
  Emit('"');
}

void JsonWriter::Indent() {
  // pretty_print must have the same value at a level's start and end, or the indentation does not
  // return to where it was.
  if (pretty_print) indentation += indent_value;
}

void JsonWriter::Unindent() {
  if (pretty_print) indentation -= indent_value;
}

void JsonWriter::Push(bool inArray) {
  WriterContext c;
  c.InArray = inArray;
  c.InObject = !inArray;
  ctx_stack.push_back(c);
  // push_back may move the levels in memory, so the pointer is taken again after it.
  context = &ctx_stack.back();
}

void JsonWriter::CloseLevel() {
  if (ctx_stack.size() <= 1) {
    // An unmatched close with validation off: the root level is never popped.
    has_reached_end = true;
    return;
  }
  const WriterContext closed = ctx_stack.back();
  ctx_stack.pop_back();
  if (ctx_stack.size() == 1) {
    has_reached_end = true;
    // The copy keeps context pointing at a live object after the pop.
    closed_root_value = closed;
    context = &closed_root_value;
  } else {
    context = &ctx_stack.back();
    // The closed container may have been a property's value, as in {"a":[]}. Clearing the flag
    // lets the next name be counted and get its comma.
    context->ExpectingValue = false;
  }
}

void JsonWriter::WriteObjectStart() {
  DoValidation(Condition::NotAProperty);
  PutNewline();
  Put("{");
  // Comes after Put because the comma, line break and indentation of the brace belong to the outer
  // level.
  Push(false);
  Indent();
}

void JsonWriter::WriteObjectEnd() {
  DoValidation(Condition::InObject);
  PutNewline(false);
  CloseLevel();
  // Comes before Put so that the closing brace lines up with the depth of its opening one.
  Unindent();
  Put("}");
}

void JsonWriter::WriteArrayStart() {
  DoValidation(Condition::NotAProperty);
  PutNewline();
  Put("[");
  Push(true);
  Indent();
}

void JsonWriter::WriteArrayEnd() {
  DoValidation(Condition::InArray);
  PutNewline(false);
  CloseLevel();
  Unindent();
  Put("]");
}

void JsonWriter::WritePropertyName(std::string_view name) {
  DoValidation(Condition::Property);
  PutNewline();
  PutString(name);
  Emit(':');
  if (pretty_print) Emit(' ');
  // Set last: were it set earlier, the name itself would lose its comma, line break and
  // indentation.
  context->ExpectingValue = true;
}

// Callers clear ExpectingValue only after their text is out, because Put still reads it.
inline void JsonWriter::ValueStep() {
  DoValidation(Condition::Value);
  PutNewline();
}

void JsonWriter::Write(std::string_view str) {
  ValueStep();
  PutString(str);
  context->ExpectingValue = false;
}

void JsonWriter::Write(const char* str) {
  // A string_view can't be made from a null pointer, so null takes the optional overload.
  if (str == nullptr)
    Write(std::optional<std::string>());
  else
    Write(std::string_view(str));
}

void JsonWriter::Write(const std::optional<std::string>& str) {
  ValueStep();
  if (str)
    PutString(*str);
  else
    Put("null");
  context->ExpectingValue = false;
}

void JsonWriter::Write(bool boolean) {
  ValueStep();
  Put(boolean ? "true" : "false");
  context->ExpectingValue = false;
}

// Names are copied without escaping, so they must hold nothing that needs it. An empty span gives
// {}.
void JsonWriter::WriteInlineFloats(std::span<const std::pair<std::string_view, float>> fields,
                                   bool quoteNonFinite) {
  ValueStep();
  std::string text;
  text.push_back('{');
  bool first = true;
  for (const auto& [name, value] : fields) {
    if (!first) text.push_back(',');
    first = false;
    text.push_back('"');
    text.append(name);
    text.append("\":");
    const bool quote = quoteNonFinite && !std::isfinite(value);
    if (quote) text.push_back('"');
    eng::text::AppendFloat(text, value);
    if (quote) text.push_back('"');
  }
  text.push_back('}');
  // Emit instead of Put, so no indentation is added, though ValueStep may already have started a
  // new line.
  Emit(text);
  context->ExpectingValue = false;
}

void JsonWriter::Write(const eng::Quaternion& q) {
  // The order of this array is the order of the keys in the text.
  const std::pair<std::string_view, float> f[] = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
  WriteInlineFloats(f, false);
}

void JsonWriter::Write(const eng::Vector4& v) {
  const std::pair<std::string_view, float> f[] = {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
  WriteInlineFloats(f, false);
}

void JsonWriter::Write(const eng::Vector3& v) {
  const std::pair<std::string_view, float> f[] = {{"x", v.x}, {"y", v.y}, {"z", v.z}};
  WriteInlineFloats(f, false);
}

void JsonWriter::Write(const eng::Vector2& v) {
  const std::pair<std::string_view, float> f[] = {{"x", v.x}, {"y", v.y}};
  WriteInlineFloats(f, false);
}

void JsonWriter::Write(const eng::Rect& r) {
  const std::pair<std::string_view, float> f[] = {
      {"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
  WriteInlineFloats(f, false);
}

void JsonWriter::Write(const eng::Color& c) {
  const std::pair<std::string_view, float> f[] = {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
  WriteInlineFloats(f, false);
}

void JsonWriter::Write(int32_t number) {
  ValueStep();
  if (static_cast<uint32_t>(number) < 1000u) {
    Put(IntCache()[static_cast<size_t>(number)]);
  } else {
    char buf[24];
    Put(IntegerText(number, buf));
  }
  context->ExpectingValue = false;
}

void JsonWriter::Write(int64_t number) {
  ValueStep();
  char buf[24];
  Put(IntegerText(number, buf));
  context->ExpectingValue = false;
}

void JsonWriter::Write(uint64_t number) {
  ValueStep();
  char buf[24];
  Put(IntegerText(number, buf));
  context->ExpectingValue = false;
}

void JsonWriter::Write(float number) {
  ValueStep();
  // Non-finite values are handled first because they need quotes, which the plain number path does
  // not add.
  if (std::isnan(number)) {
    Put("\"NaN\"");
  } else if (std::isinf(number)) {
    Put(number > 0 ? "\"Infinity\"" : "\"-Infinity\"");
  } else {
    // clear keeps the capacity, so later numbers can reuse the memory.
    scratch.clear();
    eng::text::AppendFloat(scratch, number);
    Put(scratch);
  }
  context->ExpectingValue = false;
}

void JsonWriter::Write(double number) {
  ValueStep();
  if (direct) {
    Put(std::string_view());  // the indentation, if any
    // Appends in place and skips the copy through scratch that other sinks need.
    eng::text::AppendDouble(*direct, number);
  } else {
    scratch.clear();
    eng::text::AppendDouble(scratch, number);
    Put(scratch);
  }
  context->ExpectingValue = false;
}

}  // namespace vexa
