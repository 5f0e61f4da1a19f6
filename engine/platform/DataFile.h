#pragma once
// eng::DataFile: whole-file access for the player's data files (stored objects, preferences,
// generated copies) and the one rule every reader of such a file follows:
//
//  - only bytes that were read whole and then failed to parse count as corrupt: they are kept
//    beside the file ("<file>.corrupt", later ones "<file>.corrupt.2" ... ".corrupt.5"), or the
//    file is moved aside when no copy can be made, and the reader starts fresh;
//  - any other failure (the file cannot be opened or read, it is not a regular file, memory
//    runs out) leaves the file exactly as it is and the reader starts fresh in memory;
//  - a file that could not be read, or whose bad bytes could neither be copied nor moved aside,
//    is refused as a write target for the rest of the process, so no save replaces it.
//
// Writes replace a file atomically: the data goes to ".<name>.tmp<pid>-<n>" in the same folder,
// is flushed and renamed over the target. A process killed in between leaves that temporary
// file; SweepOnce removes those of processes that are no longer alive.
//
// Errors are errno values, never exceptions. Main thread; the internal tables are locked anyway.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct DataFile {
  enum class Status { Read, Missing, Unreadable };
  struct ReadResult {
    Status status = Status::Missing;
    std::vector<uint8_t> bytes;  // the whole file, when Read
    int error = 0;               // the cause, when Unreadable (ENOMEM: memory ran out)
  };
  // Never raises; a directory or other non-regular file in the path's place is Unreadable.
  [[nodiscard]] static ReadResult Read(const std::string& path) noexcept;

  // What a reader made of a stored file (see Load).
  struct Verdict {
    enum class Kind {
      Loaded,      // parsed
      Fresh,       // no file, or an empty one: nothing to keep
      Corrupt,     // read whole, did not parse; kept aside (keptAs), the file may be saved over
      Unreadable,  // left as it is and refused as a write target
    };
    Kind kind = Kind::Fresh;
    std::string keptAs;   // Corrupt: the copy, or where the file was moved
    std::string message;  // Corrupt and Unreadable: one line naming the file and the cause
    // True when the message is an error (the file is now refused), false for a warning.
    [[nodiscard]] bool IsError() const { return kind == Kind::Unreadable; }
    [[nodiscard]] bool Loaded() const { return kind == Kind::Loaded; }
  };
  // Reads path whole and hands the bytes to parse (which returns false or raises when they do
  // not make an object; std::bad_alloc counts as memory running out, not as corrupt bytes).
  static Verdict Load(const std::string& path, const std::function<bool(std::span<const uint8_t>)>& parse);

  // Keeps bad bytes of path beside it (see above); nullopt when neither a copy nor a move worked
  // (the caller then refuses path). `cause` receives why not.
  [[nodiscard]] static std::optional<std::string> KeepCorrupt(const std::string& path,
                                                              std::span<const uint8_t> bytes,
                                                              std::string& cause);

  // Replaces path with data atomically; 0 or the errno. A new file gets the normal mode of a
  // new file in its folder, at least owner read and write (never the mode of the file it
  // replaces). A refused path gives EPERM and is not touched.
  [[nodiscard]] static int Replace(const std::string& path, std::string_view data);
  // Writes data as a new file at path; EEXIST (nothing written) when path exists.
  [[nodiscard]] static int Create(const std::string& path, std::string_view data);
  // Moves from to `to` unless `to` exists (EEXIST).
  [[nodiscard]] static int Move(const std::string& from, const std::string& to);

  // No write may replace path for the rest of the process; `why` is kept for messages.
  static void Refuse(const std::string& path, const std::string& why);
  // Why path is refused; nullopt when it is not.
  [[nodiscard]] static std::optional<std::string> RefusedBecause(const std::string& path);

  // Removes this writer's temporary files of processes no longer alive from dir (only names of
  // its own pattern, only regular files). SweepOnce does it the first time a folder is named.
  static void Sweep(const std::string& dir);
  static void SweepOnce(const std::string& dir);

  // A readable text of an errno ("Permission denied", "out of memory").
  [[nodiscard]] static std::string Describe(int error);

  // Test hook, called before each step of the file operations with the target path; a
  // non-zero result fails that step with this errno (Allocate: std::bad_alloc is raised).
  enum class Op { Open, Allocate, Read, Write, Rename };
  using FaultHook = std::function<int(Op op, const std::string& path)>;
  static void SetFaultHook(FaultHook hook);
  // Forgets refused paths, swept folders and the hook (tests start over as a new process).
  static void ResetForTests();
};

}  // namespace eng
