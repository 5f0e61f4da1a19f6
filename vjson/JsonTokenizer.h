#pragma once
// Writes single JSON values into one shared text buffer, with number formats of its own (floats
// with exactly three decimals). No commas, brackets or names of its own, and no checks. The buffer
// is not re-entrant: one value sequence at a time, on the main thread.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace eng {
struct Quaternion;
struct Vector2;
struct Vector3;
struct Vector4;
struct Rect;
}  // namespace eng

namespace vexa {

class JsonTokenizer {
 public:
  JsonTokenizer() = delete;

  // Empties the shared buffer and returns it; append values, then take its text.
  static std::string& GetWriter();

  static void PutString(std::string_view text);
  static void Write(std::string_view str) { PutString(str); }
  static void Write(const std::string& str) { PutString(str); }
  static void Write(const char* str);
  // An absent string writes null.
  static void Write(const std::optional<std::string>& str);
  static void Write(bool boolean);
  static void Write(int32_t number);
  static void Write(int64_t number);
  static void Write(uint64_t number);
  // Fixed point, three decimals, invariant ("1.500"); no case for NaN or the infinities.
  static void Write(float number);
  // The pattern "0.000" in the current culture, ".0" appended when the text has neither "." nor "E".
  static void Write(double number);
  // {"x":..,"y":..} texts as JsonWriter's, each component through Write(float). No colour.
  static void Write(const eng::Quaternion& q);
  static void Write(const eng::Vector4& v);
  static void Write(const eng::Vector3& v);
  static void Write(const eng::Vector2& v);
  static void Write(const eng::Rect& r);

 private:
  static std::string& Buffer();
  static void WriteStructure(std::initializer_list<std::pair<const char*, float>> fields);
};

}  // namespace vexa
