#pragma once

#include <string>

namespace trastes::testing {

/// The seconds a run of the game started by a test may take before it is killed: a game that
/// hangs fails its test at once instead of holding up the whole run.
inline constexpr int kRunSeconds = 5;

/// The shell command `command` (one program and its redirections) bounded for a test: killed
/// after kRunSeconds and, outside the address sanitiser (which reserves far more memory than it
/// uses), held to 4 GiB of memory, so that a game that reads without end fails quickly instead
/// of filling the machine's memory.
inline std::string bounded(const std::string& command) {
#if defined(__SANITIZE_ADDRESS__)
  const std::string memory;
#else
  const std::string memory = "ulimit -v 4194304; ";
#endif
  return memory + "timeout -s KILL " + std::to_string(kRunSeconds) + " " + command;
}

}  // namespace trastes::testing
