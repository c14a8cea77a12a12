#include "platform/directory_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>

namespace trastes {
namespace {

std::atomic<unsigned> g_temp_counter{0};

std::string temp_prefix(const std::string& name) { return "." + name + ".tmp."; }

// Closes the descriptor on every way out; `release` hands it over to an explicit close.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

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

// The pid encoded in a temporary's name ".NAME.tmp.PID.N", or 0 when the rest is not of that
// form.
pid_t temp_owner(std::string_view rest) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0) return 0;
  long pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dot, pid);
  if (ec != std::errc() || end != rest.data() + dot || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// Temporaries of `name` whose writer is gone are left-overs of a killed run. A live owner (a
// second copy of the game writing at this moment, or this process) keeps its temporaries.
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
    if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

DirectoryFiles::DirectoryFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool DirectoryFiles::is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool DirectoryFiles::exists(const std::string& name) {
  if (!is_plain_name(name)) return false;
  std::error_code error;
  return std::filesystem::symlink_status(folder_ / name, error).type() !=
         std::filesystem::file_type::not_found;
}

std::optional<std::string> DirectoryFiles::read(const std::string& name) {
  if (!is_plain_name(name)) return std::nullopt;
  const std::string path = (folder_ / name).string();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string contents;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  return contents;
}

bool DirectoryFiles::write_atomic(const std::string& name, std::string_view contents) {
  if (!is_plain_name(name)) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;

  // Done before this write's temporary exists, so that a run killed at any moment leaves at
  // most one temporary beside the file.
  remove_stale_temporaries(folder_, name);

  const std::string temp_name = temp_prefix(name) + std::to_string(::getpid()) + "." +
                                std::to_string(g_temp_counter.fetch_add(1));
  const std::string temp_path = (folder_ / temp_name).string();
  const std::string target_path = (folder_ / name).string();

  Fd fd(::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) return false;
  const bool written = write_all(fd.get(), contents) && ::fsync(fd.get()) == 0;
  // close() can report a delayed write error, so it counts as part of the write.
  const bool closed = ::close(fd.release()) == 0;
  if (!written || !closed || ::rename(temp_path.c_str(), target_path.c_str()) != 0) {
    ::unlink(temp_path.c_str());
    return false;
  }

  // The rename is only durable once the folder's entry is on disk. The file has been replaced
  // by now, so a failure here cannot honestly report "old file untouched" and is not reported.
  Fd folder_fd(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.get() >= 0) ::fsync(folder_fd.get());
  return true;
}

}  // namespace trastes
