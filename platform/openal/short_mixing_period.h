#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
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
///
/// Two periods are the least latency the output can have; a device that cannot keep two filled
/// in time gets a third. Since the settings are read only once, both are written at once: two
/// for the default device, three for the same device opened under the name its output gives
/// its default (a section of that name, which OpenAL Soft reads before the general one).
class ShortMixingPeriod final {
 public:
  /// The period in frames at OpenAL Soft's 44.1 kHz reference rate; it scales it to the 48 kHz
  /// context: 280 frames, about 5.8 ms (its default is 1,116 frames, about 23 ms).
  static constexpr int kPeriodFrames = 256;
  /// Periods in the output's buffer. OpenAL Soft reports all but one of them as the latency,
  /// plus a millisecond of its own (about 6.8 ms): the mixer has one period of slack.
  static constexpr int kPeriods = 2;
  /// Periods where two run dry: two periods of slack, about 12.7 ms.
  static constexpr int kSafePeriods = 3;
  /// The names OpenAL Soft's outputs give their default device, each opened with kSafePeriods.
  /// A sound server's output names its devices after the machine's own (none of these): there
  /// the server keeps its own buffer, and the device stays at kPeriods.
  static constexpr std::array<std::string_view, 6> kDefaultDeviceNames = {
      "ALSA Default",  "OSS Default",       "JACK Default",
      "SndIO Default", "PortAudio Default", "No Output"};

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
    bool written = std::fprintf(file, "[general]\nperiod_size = %d\nperiods = %d\n", kPeriodFrames,
                                kPeriods) > 0;
    for (const std::string_view name : kDefaultDeviceNames) {
      written =
          written && std::fprintf(file, "[%.*s]\nperiods = %d\n", static_cast<int>(name.size()),
                                  name.data(), kSafePeriods) > 0;
    }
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
