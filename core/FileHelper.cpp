/*
 * Reads, writes and scans files, raising failures as engine exceptions through ThrowFileError.
 * Whole-file writes go through eng::DataFile::Replace, while AppendText writes to the end of the
 * existing file. Text reads drop a leading byte-order mark, and so does FileLineEnumerator, which
 * holds its file open between MoveNext calls. The Try and ReadSaved forms turn exceptions into
 * false or an empty optional.
 */
#include "core/FileHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/Extensions/ListExtension.h"
#include "core/FileErrors.h"
#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/DataFile.h"

namespace vexa {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char kLineEnd = '\n';

// Closes the descriptor on every way out of a scope, exceptions included. It must not be copied,
// or the same descriptor would be closed twice.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) detail::ThrowFileError(errno, path);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) detail::ThrowFileError(errno, path);
  // A folder can be opened read-only, so it is turned away here with the error that maps to
  // UnauthorizedAccess.
  if (S_ISDIR(st.st_mode)) detail::ThrowFileError(EISDIR, path);
  std::vector<uint8_t> data;
  // The size is only a hint for the allocation. The loop reads until read returns 0, so a file
  // that grows or reports size 0 is still read to its end.
  if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      // A signal interrupted the call before any data arrived, so it is simply repeated.
      if (errno == EINTR) continue;
      detail::ThrowFileError(errno, path);
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  return data;
}

// write may take fewer bytes than asked, so the loop moves on by what was accepted until nothing
// is left.
void WriteFully(int fd, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      detail::ThrowFileError(errno, path);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void ReplaceAtomically(const std::string& path, std::string_view data) {
  // Replace returns 0 on success and otherwise an error number, which picks the exception.
  if (const int err = eng::DataFile::Replace(path, data)) detail::ThrowFileError(err, path);
}

void CheckRange(std::span<const uint8_t> bytes, int32_t count, int32_t startIndex) {
  if (count < 0) throw eng::ArgumentOutOfRange("count", "Non-negative number required.");
  if (startIndex < 0) throw eng::ArgumentOutOfRange("offset", "Non-negative number required.");
  // Added in 64 bits, so two large values cannot wrap. The sign checks must come first, since a
  // negative value would turn into a huge unsigned one. A count of 0 at the very end passes.
  if (static_cast<uint64_t>(startIndex) + static_cast<uint64_t>(count) > bytes.size())
    throw eng::ArgumentError(
        "Offset and length were out of bounds for the array or count is greater than the number of elements "
        "from "
        "index to the end of the source collection.");
}

// Splits at "\n", "\r\n" and a lone "\r"; a final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Takes the line feed of a "\r\n" pair along, which would otherwise add an empty line:
    // "a\r\nb\n" gives a and b.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string_view DropBom(std::string_view text) {
  // substr shortens itself on texts under three bytes, so they compare unequal and come back
  // whole.
  return text.substr(0, kBom.size()) == kBom ? text.substr(kBom.size()) : text;
}

}  // namespace

// --- FileLineEnumerator ---

FileLineEnumerator::FileLineEnumerator(std::string path) : path_(std::move(path)) {}

FileLineEnumerator::FileLineEnumerator(FileLineEnumerator&& other) noexcept
    : path_(std::move(other.path_)),
      file_(other.file_),
      started_(other.started_),
      finished_(other.finished_),
      current_(std::move(other.current_)) {
  // The open file has one owner: without this the destructor of other would close it a second
  // time. finished_ makes MoveNext on other return false.
  other.file_ = nullptr;
  other.finished_ = true;
}

FileLineEnumerator& FileLineEnumerator::operator=(FileLineEnumerator&& other) noexcept {
  if (this != &other) {
    // Closes the file held so far before its pointer is overwritten. The self-assignment test
    // protects the object from closing its own file here.
    Dispose();
    path_ = std::move(other.path_);
    file_ = other.file_;
    started_ = other.started_;
    finished_ = other.finished_;
    current_ = std::move(other.current_);
    other.file_ = nullptr;
    other.finished_ = true;
  }
  return *this;
}

FileLineEnumerator::~FileLineEnumerator() { Dispose(); }

// May be called repeatedly, as the pointer is cleared after closing; from then on MoveNext returns
// false.
void FileLineEnumerator::Dispose() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  finished_ = true;
}

void FileLineEnumerator::Reset() { throw eng::NotSupported(); }

bool FileLineEnumerator::MoveNext() {
  if (finished_) return false;
  // The file is opened on the first MoveNext, so a missing file raises its error here and not in
  // the constructor.
  if (!started_) {
    started_ = true;
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) {
      // Saved at once, before another call can change errno.
      const int err = errno;
      finished_ = true;
      detail::ThrowFileError(err, path_);
    }
    // A leading byte-order mark is not part of the first line.
    char head[3];
    const size_t got = std::fread(head, 1, sizeof head, file_);
    // Rewinds for files shorter than three bytes too, where fseek also clears the end-of-file flag
    // set by the short read.
    if (got != 3 || std::string_view(head, 3) != kBom) std::fseek(file_, 0, SEEK_SET);
  }
  current_.clear();
  bool any = false;
  for (;;) {
    const int c = std::getc(file_);
    if (c == EOF) {
      // Must be asked before Dispose closes the stream. It yields only a flag, hence the general
      // EIO below.
      const bool failed = std::ferror(file_) != 0;
      Dispose();
      if (failed) detail::ThrowFileError(EIO, path_);
      break;
    }
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      const int n = std::getc(file_);
      // A lone '\r' ends the line as well, so the character read ahead goes back to begin the next
      // one.
      if (n != '\n' && n != EOF) std::ungetc(n, file_);
      break;
    }
    current_.push_back(static_cast<char>(c));
  }
  // Tells an empty line from the end of the file: "a\n" gives a and then false. A last line
  // without a line end still returns true.
  return any;
}

// --- FileHelper ---

std::string FileHelper::ReadAllText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return std::string(DropBom(text));
}

std::vector<std::string> FileHelper::ReadAllLines(const std::string& path) {
  return SplitLines(ReadAllText(path));
}

std::vector<uint8_t> FileHelper::ReadAllBytes(const std::string& path) { return ReadBytes(path); }

void FileHelper::WriteAllText(const std::string& path, const std::string& text) {
  ReplaceAtomically(path, text);
}

void FileHelper::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
  ReplaceAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void FileHelper::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes, int32_t count,
                               int32_t startIndex) {
  // Must run before subspan, which does not check its range.
  CheckRange(bytes, count, startIndex);
  WriteAllBytes(path, bytes.subspan(static_cast<size_t>(startIndex), static_cast<size_t>(count)));
}

void FileHelper::WriteAllLines(const std::string& path, const std::vector<std::string>& content) {
  std::string text;
  for (const std::string& line : content) {
    text += line;
    text += kLineEnd;
  }
  ReplaceAtomically(path, text);
}

bool FileHelper::TryWriteAllText(const std::string& path, const std::string& text) {
  try {
    WriteAllText(path, text);
    // Reached only when nothing was thrown. The handler takes every exception and drops its
    // reason, so the caller learns just that the write failed.
    return true;
  } catch (...) {
    return false;
  }
}

bool FileHelper::TryWriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
  try {
    WriteAllBytes(path, bytes);
    return true;
  } catch (...) {
    return false;
  }
}

bool FileHelper::TryWriteAllBytes(const std::string& path, std::span<const uint8_t> bytes, int32_t count,
                                  int32_t startIndex) {
  try {
    WriteAllBytes(path, bytes, count, startIndex);
    return true;
  } catch (...) {
    return false;
  }
}

void FileHelper::AppendText(const std::string& path, const std::string& text) {
  // O_APPEND puts each write at the current end of the file, and a missing file is created, its
  // mode 0666 reduced by the umask.
  Fd f{::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666)};
  if (f.fd < 0) detail::ThrowFileError(errno, path);
  std::string data = text;
  data += kLineEnd;
  WriteFully(f.fd, data.data(), data.size(), path);
}

std::vector<std::string> FileHelper::GetLinesFromFile(const std::string& filepath) {
  return ReadAllLines(filepath);
}

void FileHelper::WriteLinesToFile(const std::vector<std::string>& linelist, const std::string& filepath) {
  std::string text;
  for (size_t i = 0; i < linelist.size(); ++i) {
    // Line feeds go between lines only, so a and b give "a\nb", where WriteAllLines gives
    // "a\nb\n". An empty last line is therefore lost when the file is read back.
    if (i > 0) text += '\n';
    text += linelist[i];
  }
  ReplaceAtomically(filepath, text);
}

// Stops at the first hit. A searched text that contains a line end is never found, and an empty
// one matches the first line, if there is one.
bool FileHelper::ContainsString(const std::string& filePath, const std::string& searchedString) {
  FileLineEnumerator lines(filePath);
  while (lines.MoveNext()) {
    if (lines.Current().find(searchedString) != std::string::npos) return true;
  }
  return false;
}

bool FileHelper::ContainsString(const std::string& filePath, const std::vector<std::string>& searchedString) {
  FileLineEnumerator lines(filePath);
  while (lines.MoveNext()) {
    const std::string& line = lines.Current();
    // Tests all the strings against one line before moving on, so the file is read at most once.
    if (ListExtension::Any(searchedString,
                           [&line](const std::string& s) { return line.find(s) != std::string::npos; }))
      return true;
  }
  return false;
}

FileLineEnumerator FileHelper::GetFileByLines(const std::string& filePath) {
  return FileLineEnumerator(filePath);
}

eng::DataFile::Verdict FileHelper::LoadStored(const std::string& path,
                                              const std::function<bool(std::span<const uint8_t>)>& parse,
                                              std::string_view reader) {
  eng::DataFile::Verdict verdict = eng::DataFile::Load(path, parse);
  // An empty message means there is nothing to log. The verdict is returned either way, so the
  // caller still has to look at it.
  if (!verdict.message.empty()) {
    const std::string line = std::string(reader) + ": " + verdict.message + ".";
    if (verdict.IsError())
      VexaLogger::LogError(line);
    else
      VexaLogger::LogWarning(line);
  }
  return verdict;
}

namespace {

template <class Read>
auto ReadSaved(const std::string& path, Read read) -> std::optional<decltype(read(path))> {
  try {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(path), error);
    // A missing file is a normal case and is not logged. This test comes before the one on error,
    // which may be set for a missing path too.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    // Caught by the handler below, so a failed status query is logged and answered like a failed
    // read.
    if (error) throw std::filesystem::filesystem_error("exists", error);
    if (!std::filesystem::is_regular_file(status)) return std::nullopt;
    return read(path);
  } catch (const std::exception&) {
    VexaLogger::Log(FileHelper::SavedReadError);
    return std::nullopt;
  }
}

}  // namespace

// An empty file gives an empty vector; nullopt means missing, not a regular file, or unreadable.
std::optional<std::vector<uint8_t>> FileHelper::ReadSavedBytes(const std::string& path) {
  return ReadSaved(path, [](const std::string& p) { return ReadAllBytes(p); });
}

std::optional<std::string> FileHelper::ReadSavedText(const std::string& path) {
  return ReadSaved(path, [](const std::string& p) { return ReadAllText(p); });
}

}  // namespace vexa
