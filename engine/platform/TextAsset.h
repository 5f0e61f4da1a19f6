#pragma once
// A loaded resource: its bytes, readable as UTF-8 text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TextAsset {
 public:
  TextAsset(std::string path, std::vector<uint8_t> bytes);

  // Resource path without extension, e.g. "Settings/Variables".
  [[nodiscard]] const std::string& path() const { return path_; }
  // Last path segment, e.g. "Variables".
  [[nodiscard]] std::string name() const;
  [[nodiscard]] const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The bytes as text, without a leading UTF-8 byte-order mark.
  [[nodiscard]] std::string text() const;

 private:
  std::string path_;
  std::vector<uint8_t> bytes_;
};

}  // namespace eng
