#include "platform/directory_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/file_kind.h"

namespace trastes {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
// A chain of links longer than this is taken for a loop, as the kernel does.
constexpr int kMaxLinks = 40;
constexpr int kMaxTemporaryAttempts = 100;

std::string temp_prefix(const std::string& name) { return "." + name + ".tmp."; }

FileWrite failed(std::string reason) { return {FileWrite::Status::kFailed, std::move(reason)}; }

std::string because(std::string_view step, int error) {
  return std::string(step) + ": " + std::strerror(error);
}

// Closes the descriptor on every way out; `release` hands it over to an explicit close.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

FileStamp stamp_of(const struct stat& st) {
  return {true, static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(st.st_ino)};
}

// Opens `path` for reading if it is a regular file. O_NONBLOCK because opening a FIFO would
// otherwise wait for a writer for ever.
FileRead open_regular(const std::string& path, Fd& fd) {
  FileRead r;
  fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0) {
    const int error = errno;
    // A dangling link or a data folder that is a file: nothing stands under the name yet.
    if (error == ENOENT || error == ENOTDIR) return r;
    r.status = FileRead::Status::kUnreadable;
    const bool seen = ::stat(path.c_str(), &st) == 0;
    if (seen) r.stamp = stamp_of(st);
    r.reason = seen && !S_ISREG(st.st_mode) ? not_a_file(st.st_mode) : because("opening", error);
    return r;
  }
  r.status = FileRead::Status::kUnreadable;
  if (::fstat(fd.get(), &st) != 0) {
    r.reason = because("checking", errno);
    return r;
  }
  r.stamp = stamp_of(st);
  if (!S_ISREG(st.st_mode)) {
    r.reason = not_a_file(st.st_mode);
  } else {
    r.status = FileRead::Status::kRead;
  }
  return r;
}

// The run of data that begins first at or after `at` in the first `size` bytes of `fd`: where
// it begins and where the next hole starts. Where the file system cannot tell data from holes
// (the browser's has no SEEK_DATA), everything counts as data.
std::pair<std::uint64_t, std::uint64_t> next_data(int fd, std::uint64_t at, std::uint64_t size) {
  std::uint64_t data_begin = at;
  std::uint64_t data_end = size;
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
  const off_t data = ::lseek(fd, static_cast<off_t>(at), SEEK_DATA);
  if (data >= 0) {
    data_begin = std::min(static_cast<std::uint64_t>(data), size);
  } else if (errno == ENXIO) {
    data_begin = size;
  }
  if (data_begin > at) return {data_begin, data_end};
  const off_t hole = ::lseek(fd, static_cast<off_t>(at), SEEK_HOLE);
  if (hole > static_cast<off_t>(at)) data_end = std::min(static_cast<std::uint64_t>(hole), size);
#else
  (void)fd;
#endif
  return {data_begin, data_end};
}

// Passes the first `size` bytes of `fd` to `visit`, holes as runs of zeros; the reason on
// failure.
std::optional<std::string> pass_contents(int fd, std::uint64_t size,
                                         const Files::ChunkVisitor& visit) {
  const auto buffer = std::make_unique<char[]>(kChunkBytes);
  std::uint64_t at = 0;
  while (at < size) {
    const auto [data_begin, data_end] = next_data(fd, at, size);
    if (data_begin > at) {
      visit(FileChunk{{}, data_begin - at});
      at = data_begin;
      continue;
    }
    while (at < data_end) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, data_end - at));
      const ssize_t n = ::pread(fd, buffer.get(), want, static_cast<off_t>(at));
      if (n < 0) {
        if (errno == EINTR) continue;
        return because("reading", errno);
      }
      if (n == 0) return std::nullopt;  // the file was cut short meanwhile: this is all of it
      visit(FileChunk{std::string_view(buffer.get(), static_cast<std::size_t>(n))});
      at += static_cast<std::uint64_t>(n);
    }
  }
  return std::nullopt;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Copies bytes [begin, end) of `from` to `to`; false with errno set on failure.
bool copy_range(int from, int to, std::uint64_t begin, std::uint64_t end) {
  const auto buffer = std::make_unique<char[]>(kChunkBytes);
  while (begin < end) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, end - begin));
    const ssize_t n = ::pread(from, buffer.get(), want, static_cast<off_t>(begin));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // shorter than when it was read: never write half of it
      return false;
    }
    if (!write_all(to, std::string_view(buffer.get(), static_cast<std::size_t>(n)))) return false;
    begin += static_cast<std::uint64_t>(n);
  }
  return true;
}

// The file that `path` names once its symbolic links are followed (it may not exist yet);
// nothing when the links go round in a loop.
std::optional<std::filesystem::path> follow_links(std::filesystem::path path) {
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

// The pid encoded in a temporary's name ".NAME.tmp.PID.SUFFIX", or 0 when the rest is not of
// that form.
pid_t temp_owner(std::string_view rest) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0) return 0;
  long pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dot, pid);
  if (ec != std::errc() || end != rest.data() + dot || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// Temporaries of `name` whose writer is gone are left-overs of a killed run. Called under the
// lock, so one of this very process is a left-over too: of an earlier process that had the
// same pid, as every game has pid 1 in a container. A live other owner (a copy of the game
// that takes no lock) keeps its temporaries.
void remove_stale_temporaries(const std::filesystem::path& folder, const std::string& name) {
  const std::string prefix = temp_prefix(name);
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    const std::string entry = it->path().filename().string();
    if (entry.rfind(prefix, 0) != 0) continue;
    const pid_t owner = temp_owner(std::string_view(entry).substr(prefix.size()));
    if (owner == 0) continue;
    if (owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

// Creates a fresh temporary for `name` in `folder`; a name already taken (a left-over, or a
// writer that takes no lock) is skipped for another random one.
Fd create_temporary(const std::filesystem::path& folder, const std::string& name,
                    std::string& path) {
  std::random_device device;
  const std::string prefix = temp_prefix(name) + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
    char suffix[16];
    const auto [end, ec] = std::to_chars(suffix, suffix + sizeof suffix,
                                         (std::uint64_t{device()} << 32) | device(), 16);
    path = (folder / (prefix + std::string(suffix, end))).string();
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() >= 0 || errno != EEXIST) return Fd(fd.release());
  }
  errno = EEXIST;
  return Fd();
}

}  // namespace

DirectoryFiles::DirectoryFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool DirectoryFiles::is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

FileStamp DirectoryFiles::stamp(const std::string& name) {
  struct stat st {};
  if (!is_plain_name(name) || ::stat((folder_ / name).c_str(), &st) != 0) return {};
  return stamp_of(st);
}

FileRead DirectoryFiles::read_chunks(const std::string& name, const ChunkVisitor& visit) {
  if (!is_plain_name(name)) return {};
  Fd fd;
  FileRead r = open_regular((folder_ / name).string(), fd);
  if (r.status != FileRead::Status::kRead) return r;
  if (auto problem = pass_contents(fd.get(), r.stamp.size, visit)) {
    r.status = FileRead::Status::kUnreadable;
    r.reason = std::move(*problem);
  }
  return r;
}

FileWrite DirectoryFiles::update(const std::string& name, const ChunkVisitor& visit,
                                 const Planner& plan) {
  if (!is_plain_name(name)) return failed("the name is not a plain file name");
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return failed("creating the data folder: " + ec.message());
  const std::optional<std::filesystem::path> target = follow_links(folder_ / name);
  if (!target) return failed("its symbolic links go round in a loop");
  const std::filesystem::path place = target->parent_path();
  const std::string file_name = target->filename().string();
  // Checked before anything is created beside it: a link to a device must not leave a lock
  // file in the device's folder.
  struct stat st {};
  if (::stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    const FileRead odd{FileRead::Status::kUnreadable, not_a_file(st.st_mode), stamp_of(st)};
    if (!plan(odd)) return {};
    return failed(odd.reason);
  }

  // A link into a folder that is gone: the player moved or removed it, and only they know
  // where the bests belong.
  if (!std::filesystem::is_directory(place, ec)) {
    if (!plan(FileRead{})) return {};
    return failed("it links into " + place.string() + ", a folder that does not exist");
  }

  // The lock lives beside the file the links lead to, so that every way to it takes the same
  // lock. It is never removed: a lock file unlinked while another game waits on it locks
  // nothing.
  const std::string lock_name = "." + file_name + ".lock";
  const std::string lock_path = (place / lock_name).string();
  Fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  const int create_error = errno;
  // A lock file left by another user can still be locked through a read-only descriptor.
  if (lock.get() < 0) lock.reset(::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (lock.get() < 0) return failed(because("locking", create_error));
  // Never waited for here: a frame must not stand still while another game holds the lock.
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      return {FileWrite::Status::kBusy, "its lock, " + lock_name + ", is held by another program"};
    }
    if (errno != EINTR) return failed(because("locking", errno));
  }

  Fd source;
  FileRead current = open_regular(target->string(), source);
  if (current.status == FileRead::Status::kRead) {
    if (auto problem = pass_contents(source.get(), current.stamp.size, visit)) {
      current.status = FileRead::Status::kUnreadable;
      current.reason = std::move(*problem);
    }
  }
  const std::optional<FileSplice> splice = plan(current);
  if (!splice) return {};
  if (current.status == FileRead::Status::kUnreadable) return failed(current.reason);
  // The rename would replace a file the player made read-only as readily as any other.
  if (current.status == FileRead::Status::kRead && ::access(target->c_str(), W_OK) != 0 &&
      errno == EACCES) {
    return failed("it is read-only");
  }
  const std::uint64_t size = current.stamp.size;
  const std::uint64_t at = std::min(splice->at, size);
  const std::uint64_t resume = std::min(size, at + splice->removed);

  // Done before this write's temporary exists, so that a run killed at any moment leaves at
  // most one temporary beside the file.
  remove_stale_temporaries(place, file_name);
  std::string temp_path;
  Fd temp = create_temporary(place, file_name, temp_path);
  if (temp.get() < 0) return failed(because("creating a temporary file", errno));
  if (source.get() >= 0 && ::fstat(source.get(), &st) == 0) {
    ::fchmod(temp.get(), st.st_mode & 07777);  // the player's own permissions stay
  }
  const bool written =
      copy_range(source.get(), temp.get(), 0, at) && write_all(temp.get(), splice->inserted) &&
      copy_range(source.get(), temp.get(), resume, size) && ::fsync(temp.get()) == 0;
  const int write_error = errno;
  // close() can report a delayed write error, so it counts as part of the write.
  const bool closed = ::close(temp.release()) == 0;
  const int close_error = errno;
  if (!written || !closed) {
    ::unlink(temp_path.c_str());
    return failed(because("writing", written ? close_error : write_error));
  }
  if (::rename(temp_path.c_str(), target->c_str()) != 0) {
    const int error = errno;
    ::unlink(temp_path.c_str());
    return failed(because("replacing the file", error));
  }

  // The rename is only durable once the folder's entry is on disk. The file has been replaced
  // by now, so a failure here cannot honestly report "old file untouched" and is not reported.
  Fd folder_fd(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.get() >= 0) ::fsync(folder_fd.get());
  return {FileWrite::Status::kWritten, {}};
}

}  // namespace trastes
