#pragma once
// Streaming JSON text writer. The caller drives it token by token; the writer inserts commas,
// checks (while Validate is on) that the tokens form one well-formed value, and lays the text
// out over indented lines when PrettyPrint is on. Its compact output is the save-file format,
// so every character it emits is fixed.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/fwd.h"

namespace vexa {

class TextWriter;
class StringWriter;

// One level of nesting.
struct WriterContext {
  int32_t Count = 0;            // validation calls made while no property value was pending
  bool ExpectingValue = false;  // a property name was written, its value is due
  bool InArray = false;
  bool InObject = false;
};

// The check made before a token.
enum class Condition : int32_t { InArray = 0, InObject = 1, NotAProperty = 2, Property = 3, Value = 4 };

class JsonWriter {
 public:
  // Writes into a buffer of its own (ToString gives the text).
  JsonWriter();
  // Appends to the caller's buffer, which must outlive the writer.
  explicit JsonWriter(std::string& buffer);
  // Writes to the caller's sink, which must outlive the writer.
  explicit JsonWriter(vexa::TextWriter& sink);
  // An absent sink is an argument error naming "writer".
  explicit JsonWriter(vexa::TextWriter* sink);
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter();

  // Spaces per nesting level; setting it rescales the current indentation.
  [[nodiscard]] int32_t IndentValue() const noexcept { return indent_value; }
  void SetIndentValue(int32_t value);
  [[nodiscard]] bool PrettyPrint() const noexcept { return pretty_print; }
  void SetPrettyPrint(bool value) noexcept { pretty_print = value; }
  [[nodiscard]] bool Validate() const noexcept { return validate; }
  void SetValidate(bool value) noexcept { validate = value; }
  // The sink all text goes to.
  [[nodiscard]] vexa::TextWriter& TextWriter() noexcept { return *writer; }
  // The current nesting level (for inspection).
  [[nodiscard]] const WriterContext& Context() const noexcept { return *context; }
  [[nodiscard]] int32_t Indentation() const noexcept { return indentation; }

  // Starts a new value: open levels dropped, the own buffer emptied; escape frames every string
  // and property name in backslash-quote pairs. Layout switches keep their values.
  void Reset(bool escape);

  void WriteObjectStart();
  void WriteObjectEnd();
  void WriteArrayStart();
  void WriteArrayEnd();
  void WritePropertyName(std::string_view name);

  // Strings; an absent one writes null.
  void Write(std::string_view str);
  void Write(const std::string& str) { Write(std::string_view(str)); }
  void Write(const char* str);
  void Write(const std::optional<std::string>& str);
  void Write(bool boolean);
  void Write(int32_t number);
  void Write(int64_t number);
  void Write(uint64_t number);
  // 7 significant digits; NaN and the infinities as the JSON strings "NaN", "Infinity", "-Infinity".
  void Write(float number);
  // 15 significant digits; NaN and the infinities bare.
  void Write(double number);

  // Engine structures: an inline object written straight to the sink (never indented, no
  // spaces even when pretty), each component in the 7-digit form; NaN and the infinities bare.
  void Write(const eng::Quaternion& q);
  void Write(const eng::Vector4& v);
  void Write(const eng::Vector3& v);
  void Write(const eng::Vector2& v);
  void Write(const eng::Rect& r);
  void Write(const eng::Color& c);
  // The same inline object from names and components. With quoteNonFinite, NaN and the
  // infinities are written as the JSON strings "NaN", "Infinity", "-Infinity" instead, so that
  // the text stays readable by JsonReader.
  void WriteInlineFloats(std::span<const std::pair<std::string_view, float>> fields, bool quoteNonFinite);

  // The own buffer's text, or "" when writing to a caller's sink.
  [[nodiscard]] std::string ToString() const;

  // The decimal text of number; 0..999 come from a cache.
  [[nodiscard]] static std::string ToStringFast(int32_t number);
  // The four upper-case hexadecimal digits of n, most significant first.
  static void IntToHex(int32_t n, char hex[4]);

  // Single values exactly as a compact writer with escapeStrings off emits them, written at `to`
  // (which has room for QuotedMax or kNumberMax characters); each returns the text's end. For
  // walks over whole trees that need no token checks (JsonData's text).
  [[nodiscard]] static constexpr size_t QuotedMax(size_t length) { return 6 * length + 2; }
  static constexpr size_t kNumberMax = 40;
  static char* PutQuoted(char* to, std::string_view str);
  static char* PutNumber(char* to, int32_t number);
  static char* PutNumber(char* to, int64_t number);
  static char* PutNumber(char* to, double number);

 private:
  void Init();
  void DoValidation(Condition cond);
  void PutNewline(bool add_comma = true);
  void Put(std::string_view str);
  void PutString(std::string_view str);
  void Indent();
  void Unindent();
  void Push(bool inArray);
  void CloseLevel();
  void ValueStep();
  void Emit(std::string_view text);
  void Emit(char c);

  std::unique_ptr<std::string> inst_string_builder;
  std::unique_ptr<StringWriter> own_sink;
  vexa::TextWriter* writer = nullptr;
  std::string* direct = nullptr;  // the sink's buffer when it is a StringWriter: no virtual call
  WriterContext* context = nullptr;
  std::vector<WriterContext> ctx_stack;
  std::string scratch;              // number text, reused
  WriterContext closed_root_value;  // the level just closed at the root stays current
  bool has_reached_end = false;
  bool escapeStrings = false;
  int32_t indent_value = 1;
  int32_t indentation = 0;
  bool pretty_print = false;
  bool validate = true;
};

}  // namespace vexa
