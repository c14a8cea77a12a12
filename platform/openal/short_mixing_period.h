#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace trastes {

/// While it lives, OpenAL Soft is asked to mix in short periods, so that a gain set on a miss or
/// a hit is heard within one period plus the output's latency.
///
/// OpenAL Soft reads its configuration once, at a process's first call into it: the user's
/// files, then the file that ALSOFT_CONF names. A file of the game's own, named there for this
/// process only while the first device opens, sets the period without touching the player's
/// files; a player's own ALSOFT_CONF wins. Other OpenAL implementations (the browser's) read none
/// of it.
class ShortMixingPeriod final {
 public:
  /// The period in frames at OpenAL Soft's 44.1 kHz reference rate; it scales it to the 48 kHz
  /// context: 280 frames, about 5.8 ms (its default is 1,116 frames, about 23 ms).
  static constexpr int kPeriodFrames = 256;
  /// Periods in the output's buffer. OpenAL Soft reports all but one of them as the latency
  /// (about 12.7 ms); three leave the mixer two periods of slack before the output runs dry.
  static constexpr int kPeriods = 3;

  /// Writes the settings and names them in ALSOFT_CONF; on any failure, leaves OpenAL Soft's own.
  ShortMixingPeriod() {
    if (std::getenv("ALSOFT_CONF") != nullptr) return;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string path =
        (folder / ("trastes-alsoft-" + std::to_string(std::random_device()()) + ".conf")).string();
    // "x": a new file only, never one (or a link) that someone else has put there.
    std::FILE* file = std::fopen(path.c_str(), "wx");
    if (file == nullptr) return;
    const bool written = std::fprintf(file, "[general]\nperiod_size = %d\nperiods = %d\n",
                                      kPeriodFrames, kPeriods) > 0;
    if (std::fclose(file) != 0 || !written) {
      std::remove(path.c_str());
      return;
    }
    path_ = std::move(path);
    setenv("ALSOFT_CONF", path_.c_str(), 1);
  }
  /// Removes the setting and its file: once read, OpenAL Soft keeps the period for the process.
  ~ShortMixingPeriod() {
    if (path_.empty()) return;
    unsetenv("ALSOFT_CONF");
    std::remove(path_.c_str());
  }
  ShortMixingPeriod(const ShortMixingPeriod&) = delete;
  ShortMixingPeriod& operator=(const ShortMixingPeriod&) = delete;

 private:
  std::string path_;  // the file written, empty when nothing was set
};

}  // namespace trastes
