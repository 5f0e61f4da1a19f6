#pragma once
// Short typed entry points into the JSON mapper. Nothing here guards: errors pass to the caller.
#include <string>

#include "engine/meta/Box.h"
#include "engine/meta/TypeInfo.h"
#include "vjson/JsonMapper.h"

namespace vexa {

struct JSONExtension {
  // Compact text (the storage format with escapeStrings off).
  template <class T>
  [[nodiscard]] static std::string ToJson(const T& t, bool escapeStrings = false) {
    return JsonMapper::ToJson(t, escapeStrings);
  }
  // Indented text.
  template <class T>
  [[nodiscard]] static std::string ToJsonPretty(const T& t, bool escapeStrings = false) {
    return JsonMapper::ToJsonPretty(t, escapeStrings);
  }
  template <class T>
  [[nodiscard]] static T FromJsonString(const std::string& json) {
    return JsonMapper::ToObject<T>(json);
  }
  [[nodiscard]] static eng::Box FromJsonString(const std::string& json, const eng::meta::TypeInfo& type) {
    return JsonMapper::ToObject(json, type);
  }
  // The whole UTF-8 file read as a T (the file is closed also when mapping fails).
  template <class T>
  [[nodiscard]] static T FromJson(const std::string& filename) {
    return JsonMapper::ToObject<T>(ReadFile(filename));
  }

 private:
  static std::string ReadFile(const std::string& filename);
};

}  // namespace vexa
