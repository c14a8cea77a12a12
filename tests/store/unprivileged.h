#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace trastes::testing {

/// Runs `scenario` as a user to whom file permissions apply: this process itself, or, when it
/// runs as root (as CI does), a child process that has dropped to "nobody" first. `scenario`
/// returns what went wrong, empty when all was well.
inline std::string as_unprivileged(const std::function<std::string()>& scenario) {
  if (::geteuid() != 0) return scenario();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return "there is no user nobody to run as";
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "cannot make a pipe";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string result;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
      result = "cannot become nobody";
    } else {
      result = scenario();
    }
    const char* at = result.data();
    std::size_t left = result.size();
    while (left > 0) {
      const ssize_t n = ::write(pipe_fds[1], at, left);
      if (n <= 0) break;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += "; the scenario did not finish";
  return result;
}

/// Hands `folder` to the user that as_unprivileged runs as, so that it can look inside.
inline void give_to_unprivileged(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return;
  if (const passwd* nobody = ::getpwnam("nobody")) {
    if (::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
  }
}

}  // namespace trastes::testing
