/*
 * Declares static calls for typed preferences that hold no state; each one looks up the current
 * store anew. Setters change values in memory and Save writes them to disk. A getter returns its
 * default when the key is missing or holds another type.
 */
#pragma once
// Player preferences for game code, through the current world's PrefsStore.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct PlayerPrefs {
  [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.f);
  [[nodiscard]] static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static void SetFloat(std::string_view key, float value);
  static void SetInt(std::string_view key, int32_t value);
  [[nodiscard]] static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace eng
