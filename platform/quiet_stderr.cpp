/*
 * Redirects file descriptor 2 itself to /dev/null for an object's lifetime, so even writes that
 * bypass the C and C++ streams vanish.
 */
#include "platform/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace trastes {

QuietStandardError::QuietStandardError() {
  std::cerr.flush();
  std::fflush(stderr);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;  // then the libraries' lines show; nothing else is lost
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ >= 0) ::dup2(nowhere, STDERR_FILENO);
  ::close(nowhere);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ < 0) return;
  // Flushed while still redirected, or text buffered meanwhile would surface after the restore.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

}  // namespace trastes
