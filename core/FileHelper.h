#pragma once
// Whole-file reads and writes. The plain operations let every error pass (eng::FileNotFound,
// eng::DirectoryNotFound, eng::UnauthorizedAccess, eng::IOError); the Try operations return false
// instead. Text is UTF-8: written without a byte-order mark, read with a leading one dropped.
// Lines end at "\n", "\r\n" or a lone "\r"; written lines end with "\n", the platform's line end.
//
// Whole-file writes (text, bytes, lines) replace the target atomically: the data goes to a
// temporary file in the target's folder, is flushed to storage and renamed over the target, so
// a failed or interrupted write leaves the old file whole and no temporary file behind. A write
// into a missing folder fails and creates nothing. A new file gets the folder's normal mode (at
// least owner read and write), not the replaced file's; a target that a reader refused (a file
// that could not be read, eng::DataFile) is not replaced (eng::UnauthorizedAccess).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DataFile.h"

namespace vexa {

// The lines of a file, read lazily: the file opens on the first MoveNext and closes when the
// lines run out or the enumerator is disposed or destroyed.
class FileLineEnumerator {
 public:
  explicit FileLineEnumerator(std::string path);
  FileLineEnumerator(FileLineEnumerator&& other) noexcept;
  FileLineEnumerator& operator=(FileLineEnumerator&& other) noexcept;
  FileLineEnumerator(const FileLineEnumerator&) = delete;
  FileLineEnumerator& operator=(const FileLineEnumerator&) = delete;
  ~FileLineEnumerator();

  bool MoveNext();
  [[nodiscard]] const std::string& Current() const { return current_; }
  // Restarting is not supported: eng::NotSupported.
  [[noreturn]] void Reset();
  void Dispose();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool started_ = false;
  bool finished_ = false;
  std::string current_;
};

struct FileHelper {
  [[nodiscard]] static std::string ReadAllText(const std::string& path);
  [[nodiscard]] static std::vector<std::string> ReadAllLines(const std::string& path);
  [[nodiscard]] static std::vector<uint8_t> ReadAllBytes(const std::string& path);

  static void WriteAllText(const std::string& path, const std::string& text);
  static void WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
  // count bytes from startIndex; a range outside bytes is an eng::ArgumentOutOfRange / eng::ArgumentError.
  static void WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes, int32_t count,
                            int32_t startIndex = 0);
  // Every line followed by "\n", in order.
  static void WriteAllLines(const std::string& path, const std::vector<std::string>& content);

  static bool TryWriteAllText(const std::string& path, const std::string& text);
  static bool TryWriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
  static bool TryWriteAllBytes(const std::string& path, std::span<const uint8_t> bytes, int32_t count,
                               int32_t startIndex = 0);

  // Appends text and "\n", creating the file when missing (not atomic: it adds to the file).
  static void AppendText(const std::string& path, const std::string& text);

  // Every line in order, line ends removed.
  [[nodiscard]] static std::vector<std::string> GetLinesFromFile(const std::string& filepath);
  // The lines joined by single "\n", none after the last.
  static void WriteLinesToFile(const std::vector<std::string>& linelist, const std::string& filepath);
  // True at the first line that contains the string (ordinal); false at the end.
  [[nodiscard]] static bool ContainsString(const std::string& filePath, const std::string& searchedString);
  // True at the first line that contains any of the strings.
  [[nodiscard]] static bool ContainsString(const std::string& filePath,
                                           const std::vector<std::string>& searchedString);
  [[nodiscard]] static FileLineEnumerator GetFileByLines(const std::string& filePath);

  // Reads a stored file by eng::DataFile's rule and hands its whole bytes to parse, which
  // returns false or raises when they make no object. A file that did not load is logged, as
  // `reader` + ": " + the verdict's message: an error when it is left unread (and refused as a
  // write target), a warning when its bad bytes were kept aside. Never raises.
  static eng::DataFile::Verdict LoadStored(const std::string& path,
                                           const std::function<bool(std::span<const uint8_t>)>& parse,
                                           std::string_view reader);

  // The line the serializers log when a saved file cannot be read.
  static constexpr const char* SavedReadError = "ERROR van a mentésben, új Class létrehozvan.";
  // A saved file whole, for the serializers' LoadFile: absent when there is no such file (or
  // the path names something else); when it is there but cannot be read, SavedReadError is
  // logged and it is absent. Never raises.
  [[nodiscard]] static std::optional<std::vector<uint8_t>> ReadSavedBytes(const std::string& path);
  // The same, read as text (ReadAllText).
  [[nodiscard]] static std::optional<std::string> ReadSavedText(const std::string& path);
};

}  // namespace vexa
