/*
 * Reads, writes and sets aside whole files through POSIX calls. Load runs Read and then the
 * caller's parser; bytes that do not parse go to KeepCorrupt, and a path that cannot be read or
 * kept aside enters the refused table, which Replace consults before it writes. Replace and Create
 * share WriteTemporary and differ in the last step: a rename over the target, or a link that
 * leaves an existing target alone. One mutex guards the refused paths, the swept folders and the
 * test hook; it is held for table access, not during file work.
 */
#include "engine/platform/DataFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <set>

namespace eng {
namespace {

constexpr int kCorruptSlots = 5;
constexpr size_t kMaxTempStem = 100;

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

struct Tables {
  std::mutex mutex;
  std::map<std::string, std::string> refused;
  std::set<std::string> swept;
  DataFile::FaultHook hook;
};

Tables& T() {
  static Tables tables;
  return tables;
}

// Gives different spellings of one path the same table entry, by text alone and without touching
// the disk: "saves//a/../b.dat" and "saves/b.dat" both become "saves/b.dat".
std::string Key(const std::string& path) {
  std::string key = std::filesystem::path(path).lexically_normal().generic_string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

int Fault(DataFile::Op op, const std::string& path) {
  DataFile::FaultHook hook;
  {
    // The hook is copied under the lock and called after its release: the mutex is not recursive,
    // so a hook that calls SetFaultHook or Refuse would otherwise deadlock.
    std::lock_guard<std::mutex> lock(T().mutex);
    hook = T().hook;
  }
  return hook ? hook(op, path) : 0;
}

void SplitPath(const std::string& path, std::string& dir, std::string& name) {
  const size_t slash = path.find_last_of('/');
  dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// write may take only part of the data, so the rest is offered again until nothing is left.
int WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Writes data to a new temporary file beside path, flushed and closed; `temp` names it. On
// failure nothing is left behind.
int WriteTemporary(const std::string& path, std::string_view data, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  std::string dir, name;
  SplitPath(path, dir, name);
  // A bare name needs an empty prefix: its dir is "." without a slash, which would be glued to the
  // file name.
  const std::string prefix = (path.find('/') == std::string::npos ? std::string() : dir);
  if (const int e = Fault(DataFile::Op::Write, path)) return e;
  Fd f;
  // O_EXCL makes a taken name fail with EEXIST, and the next attempt uses the next counter value;
  // any other error ends the search. For "saves/a.dat" in process 4242 the first name is
  // "saves/.a.dat.tmp4242-0".
  for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
    temp = prefix + "." + name.substr(0, kMaxTempStem) + ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
    f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (f.fd < 0 && errno != EEXIST) return errno;
  }
  if (f.fd < 0) return EEXIST;
  int err = 0;
  // The folder's normal mode for a new file, but never one its owner cannot read and write.
  struct stat st {};
  // With a umask of 0222 the file is created as 0444, and adding 0600 makes it 0644.
  if (::fstat(f.fd, &st) == 0 && (st.st_mode & 0600) != 0600)
    (void)::fchmod(f.fd, (st.st_mode | 0600) & 07777);
  err = WriteFully(f.fd, data.data(), data.size());
  // The data must reach the disk before the caller gives the file its final name; otherwise a
  // power loss could leave that name on incomplete contents.
  if (err == 0 && ::fsync(f.fd) != 0) err = errno;
  // Closed by hand because close can report a late write error, which the destructor would drop.
  // An earlier error takes precedence.
  if (::close(f.Release()) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

void SyncFolder(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd >= 0) (void)::fsync(d.fd);
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Links `from` as `to` without replacing anything; where the file system has no hard links,
// a rename after a check.
int LinkNoReplace(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return 0;
  const int err = errno;
  if (err == EEXIST) return EEXIST;
  if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK) return err;
  if (Exists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool SameBytes(const std::string& path, std::span<const uint8_t> bytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_size) != bytes.size()) return false;
  const DataFile::ReadResult r = DataFile::Read(path);
  return r.status == DataFile::Status::Read && std::equal(r.bytes.begin(), r.bytes.end(), bytes.begin());
}

// ".<stem>.tmp<pid>-<n>": the pid, or 0 when the name is not of the writer's pattern.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // Searches from the right, because the stem may itself contain ".tmp". ".a.dat.tmp4242-7" gives
  // 4242; ".tmp4242-7" has no stem and gives 0.
  const size_t tmp = name.rfind(".tmp");
  if (tmp == std::string_view::npos || tmp == 0) return 0;
  const std::string_view rest = name.substr(tmp + 4);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 >= rest.size()) return 0;
  long pid = 0;
  auto [p1, e1] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // The digits must fill the whole part before the dash. Zero and below are refused because kill
  // would take them as a process group.
  if (e1 != std::errc() || p1 != rest.data() + dash || pid <= 0) return 0;
  unsigned long n = 0;
  auto [p2, e2] = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), n);
  if (e2 != std::errc() || p2 != rest.data() + rest.size()) return 0;
  return static_cast<pid_t>(pid);
}

std::string UnreadableMessage(const std::string& path, const std::string& cause) {
  return "the stored file " + path + " could not be read (" + cause +
         "); it is left as it is and will not be saved over in this run";
}

}  // namespace

std::string DataFile::Describe(int error) {
  if (error == ENOMEM) return "out of memory";
  if (error == EISDIR) return "it is a folder, not a file";
  return std::strerror(error);
}

DataFile::ReadResult DataFile::Read(const std::string& path) noexcept {
  ReadResult r;
  // Drops a partly read file, so that Unreadable comes without bytes, and gives their memory back
  // at once, which matters when memory ran out.
  auto fail = [&r](int err) {
    r.status = Status::Unreadable;
    r.error = err;
    r.bytes.clear();
    r.bytes.shrink_to_fit();
    return std::move(r);
  };
  try {
    if (const int e = Fault(Op::Open, path)) return fail(e);
    // Non-blocking, so a pipe in the file's place does not hang the open.
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (f.fd < 0) {
      // Only ENOENT counts as no file, and r still says Missing. Treating other errors that way
      // would let a later save replace a file that exists.
      if (errno == ENOENT) return r;
      return fail(errno);
    }
    struct stat st {};
    // Checks the open descriptor rather than the path, so the type is that of the file about to be
    // read. Opening a folder read-only succeeds, hence the EISDIR set below.
    if (::fstat(f.fd, &st) != 0) return fail(errno);
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (!S_ISREG(st.st_mode)) return fail(EINVAL);
    if (Fault(Op::Allocate, path) != 0) throw std::bad_alloc();
    if (st.st_size > 0) r.bytes.reserve(static_cast<size_t>(st.st_size));
    if (const int e = Fault(Op::Read, path)) return fail(e);
    uint8_t buf[65536];
    for (;;) {
      const ssize_t n = ::read(f.fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(errno);
      }
      if (n == 0) break;
      r.bytes.insert(r.bytes.end(), buf, buf + n);
    }
    r.status = Status::Read;
    return r;
  } catch (const std::bad_alloc&) {
    return fail(ENOMEM);
  } catch (...) {
    return fail(EIO);
  }
}

DataFile::Verdict DataFile::Load(const std::string& path,
                                 const std::function<bool(std::span<const uint8_t>)>& parse) {
  Verdict v;
  ReadResult r = Read(path);
  if (r.status == Status::Missing) return v;
  if (r.status == Status::Unreadable) {
    const std::string cause = Describe(r.error);
    Refuse(path, cause);
    v.kind = Verdict::Kind::Unreadable;
    v.message = UnreadableMessage(path, cause);
    return v;
  }
  if (r.bytes.empty()) return v;
  std::string why;
  try {
    if (parse(r.bytes)) {
      v.kind = Verdict::Kind::Loaded;
      return v;
    }
    why = "it holds no readable value";
  } catch (const std::bad_alloc&) {
    // Caught ahead of its base std::exception: the bytes may be good and load in a later run, so
    // the path is refused for writing instead of being treated as corrupt.
    const std::string cause = Describe(ENOMEM);
    Refuse(path, cause);
    v.kind = Verdict::Kind::Unreadable;
    v.message = UnreadableMessage(path, cause);
    return v;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "an unknown error";
  }
  std::string keepCause;
  if (std::optional<std::string> kept = KeepCorrupt(path, r.bytes, keepCause)) {
    v.kind = Verdict::Kind::Corrupt;
    v.keptAs = *kept;
    v.message = "the stored file " + path + " could not be loaded (" + why + "); it is kept as " + *kept +
                " and a fresh one is used";
    return v;
  }
  Refuse(path, "its unreadable contents could not be kept aside");
  v.kind = Verdict::Kind::Unreadable;
  v.message = "the stored file " + path + " could not be loaded (" + why + ") and could not be kept aside (" +
              keepCause + "); it is left as it is and will not be saved over in this run";
  return v;
}

std::optional<std::string> DataFile::KeepCorrupt(const std::string& path, std::span<const uint8_t> bytes,
                                                 std::string& cause) {
  // The earliest bad file keeps the plain name; later ones take the next free number, and once
  // all are taken the newest replaces the last.
  std::string target;
  // Stays true only when the loop finds no free slot; target is then the last one, ".corrupt.5".
  bool replaceLast = true;
  for (int i = 1; i <= kCorruptSlots; ++i) {
    const std::string slot = path + ".corrupt" + (i == 1 ? std::string() : "." + std::to_string(i));
    target = slot;
    if (!Exists(slot)) {
      replaceLast = false;
      break;
    }
    // A file that fails again with the same bytes therefore uses one slot instead of filling all
    // five.
    if (SameBytes(slot, bytes)) return slot;  // already kept
  }
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Copying comes first because it leaves the original in place.
  const int copyError = replaceLast ? Replace(target, data) : Create(target, data);
  if (copyError == 0) return target;
  // Moving the original needs no room for a second copy, so it can work where the copy failed.
  // Move does not overwrite, so with all slots taken a plain rename replaces the last.
  int moveError = 0;
  if (!replaceLast) {
    moveError = Move(path, target);
  } else if ((moveError = Fault(Op::Rename, target)) == 0) {
    moveError = ::rename(path.c_str(), target.c_str()) == 0 ? 0 : errno;
  }
  if (moveError == 0) {
    SyncFolder(path);
    return target;
  }
  cause = "copy: " + Describe(copyError) + "; move: " + Describe(moveError);
  return std::nullopt;
}

int DataFile::Replace(const std::string& path, std::string_view data) {
  if (RefusedBecause(path)) return EPERM;
  std::string temp;
  if (const int e = WriteTemporary(path, data, temp)) return e;
  int err = Fault(Op::Rename, path);
  // rename swaps the name in one step, so a reader opening path finds either the old file or the
  // complete new one.
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return err;
  }
  SyncFolder(path);  // make the rename itself durable (best effort)
  return 0;
}

int DataFile::Create(const std::string& path, std::string_view data) {
  // Spares writing the data in vain; LinkNoReplace still decides, as path may appear in the
  // meantime.
  if (Exists(path)) return EEXIST;
  std::string temp;
  if (const int e = WriteTemporary(path, data, temp)) return e;
  int err = Fault(Op::Rename, path);
  if (err == 0) err = LinkNoReplace(temp, path);
  ::unlink(temp.c_str());  // after a link the target keeps the data; after a rename it is gone
  if (err == 0) SyncFolder(path);
  return err;
}

int DataFile::Move(const std::string& from, const std::string& to) {
  if (const int e = Fault(Op::Rename, to)) return e;
  const int err = LinkNoReplace(from, to);
  if (err != 0) return err;
  // After a link both names exist and the old one must go; after the fallback rename it is already
  // gone.
  if (Exists(from) && ::unlink(from.c_str()) != 0) return errno;
  SyncFolder(to);
  return 0;
}

void DataFile::Refuse(const std::string& path, const std::string& why) {
  std::lock_guard<std::mutex> lock(T().mutex);
  // emplace keeps the first reason when a path is refused again.
  T().refused.emplace(Key(path), why);
}

std::optional<std::string> DataFile::RefusedBecause(const std::string& path) {
  std::lock_guard<std::mutex> lock(T().mutex);
  if (T().refused.empty()) return std::nullopt;
  auto it = T().refused.find(Key(path));
  if (it == T().refused.end()) return std::nullopt;
  return it->second;
}

void DataFile::Sweep(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  while (const dirent* e = ::readdir(d)) {
    const pid_t owner = TemporaryOwner(e->d_name);
    if (owner == 0 || owner == ::getpid()) continue;
    // Signal 0 only tests whether the process exists. EPERM means that it does, under another
    // user, so just ESRCH allows removal.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    const std::string file = prefix + e->d_name;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::unlink(file.c_str());
  }
  ::closedir(d);
}

void DataFile::SweepOnce(const std::string& dir) {
  {
    std::lock_guard<std::mutex> lock(T().mutex);
    // Marked under the lock but swept after its release, so a repeated call returns at once and
    // the disk work blocks no other table user.
    if (!T().swept.insert(Key(dir)).second) return;
  }
  Sweep(dir);
}

void DataFile::SetFaultHook(FaultHook hook) {
  std::lock_guard<std::mutex> lock(T().mutex);
  T().hook = std::move(hook);
}

void DataFile::ResetForTests() {
  std::lock_guard<std::mutex> lock(T().mutex);
  T().refused.clear();
  T().swept.clear();
  T().hook = nullptr;
}

}  // namespace eng
