#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace trastes::testing {

/// Another program holding the lock that the game's writers of a file take (".NAME.lock" beside
/// it), as another copy of the game does while it writes, until release(). A holder that is
/// never released lets go by itself after kMaxHoldMs, so that a game that waits for the lock
/// shows as a slow test rather than a hung one.
class LockHolder {
 public:
  static constexpr int kMaxHoldMs = 5000;

  LockHolder(const std::filesystem::path& folder, const std::string& name) {
    int go[2];
    int told[2];
    if (::pipe(go) != 0 || ::pipe(told) != 0) throw std::runtime_error("cannot make a pipe");
    const std::string lock = (folder / ("." + name + ".lock")).string();
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("cannot fork");
    if (child_ == 0) {
      ::close(go[1]);
      ::close(told[0]);
      const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      if (!held || ::write(told[1], "L", 1) != 1) ::_exit(1);
      pollfd until{go[0], POLLIN, 0};
      ::poll(&until, 1, kMaxHoldMs);
      ::close(fd);
      ::_exit(::write(told[1], "U", 1) == 1 ? 0 : 1);
    }
    ::close(go[0]);
    ::close(told[1]);
    go_ = go[1];
    told_ = told[0];
    char c = 0;
    if (::read(told_, &c, 1) != 1 || c != 'L') throw std::runtime_error("the lock was not taken");
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  /// Lets the lock go; returns once it is free.
  void release() {
    if (child_ <= 0) return;
    ::close(go_);
    char c = 0;
    while (::read(told_, &c, 1) < 0 && errno == EINTR) {
    }
    ::close(told_);
    ::waitpid(child_, nullptr, 0);
    child_ = 0;
  }

 private:
  pid_t child_ = 0;
  int go_ = -1;
  int told_ = -1;
};

}  // namespace trastes::testing
