#pragma once

namespace trastes {

/// While it lives, what the process writes to standard error goes nowhere. The system libraries
/// the game probes at start-up (sound servers, window systems) print lines of their own when a
/// device is missing; the game says what that means for the player in one line of its own.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;  // standard error as it was, to put back
};

}  // namespace trastes
