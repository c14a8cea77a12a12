#pragma once

// What the real-window tests share: the game run under a virtual X server with a script, its
// log read back as events, and its screenshots read back as pixels.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/json_value.h"
#include "tests/support/temp_folder.h"

namespace trastes::testing {

/// A screenshot's pixels.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  /// Pixels of the rectangle [x0, x1) × [y0, y1) (fractions of the size) that pass `test`.
  int count(double x0, double x1, double y0, double y1,
            const std::function<bool(std::array<int, 3>)>& test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        n += test(at(x, y)) ? 1 : 0;
      }
    }
    return n;
  }

  /// The display's scale and the plane's corner on it, as the game fits the plane.
  double scale() const { return std::min(width / 480.0, height / 864.0); }
  double left() const { return (width - 480 * scale()) / 2; }
  double top() const { return (height - 864 * scale()) / 2; }

  /// Mean of each channel over the plane's rectangle (x0, y0)–(x1, y1).
  std::array<double, 3> mean(double x0, double y0, double x1, double y1) const {
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = int(top() + y0 * scale()); y < int(top() + y1 * scale()); ++y) {
      for (int x = int(left() + x0 * scale()); x < int(left() + x1 * scale()); ++x) {
        const auto c = at(x, y);
        for (std::size_t k = 0; k < 3; ++k) sum[k] += c[k];
        ++n;
      }
    }
    for (double& s : sum) s /= std::max(n, 1);
    return sum;
  }
  double luminance(double x0, double y0, double x1, double y1) const {
    const auto m = mean(x0, y0, x1, y1);
    return 0.299 * m[0] + 0.587 * m[1] + 0.114 * m[2];
  }
};

/// The screenshot in `file`; empty when it cannot be read.
inline Screenshot load_screenshot(const std::filesystem::path& file) {
  Screenshot shot;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 4);
  if (!data) return shot;
  shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width) *
                                    static_cast<std::size_t>(shot.height) * 4);
  stbi_image_free(data);
  return shot;
}

/// The events of kind `kind` the game wrote to its log. Standard error shares the log, so only
/// the lines that open an object are events; each of them must be JSON.
inline std::vector<JsonValue> events_in(const std::string& log, const std::string& kind) {
  std::vector<JsonValue> events;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line.front() != '{') continue;
    JsonValue e = JsonValue::parse(line);
    if (e["event"].string() == kind) events.push_back(std::move(e));
  }
  return events;
}

/// Runs the windowed game with a script, each run's log and screenshots kept in the artefacts
/// folder `artefacts` (under the build's artefacts), its data folder fresh for each test.
class WindowRuns : public ::testing::Test {
 protected:
  /// No run takes more than about 110 s (a song and its results); past this it is hung, and it
  /// is stopped from inside the test so that no window or X server outlives it.
  static constexpr const char* kRunLimit = "timeout -k 5 240 ";

  explicit WindowRuns(const std::string& artefacts)
      : artefacts_(std::filesystem::path(TRASTES_ARTEFACTS) / artefacts) {
    std::filesystem::create_directories(artefacts_);
  }

  /// Runs the game under a virtual X server large enough for a 1080 × 1920 window with
  /// `script`, through `launcher` (a command that runs the rest of its line) where one is given;
  /// returns the exit status.
  int run(const std::string& name, const std::string& script, const std::string& args = "",
          const std::string& launcher = "") {
    const std::filesystem::path file = data_ / (name + ".script");
    std::ofstream(file) << script;
    const std::string command = "cd " + artefacts_.string() + " && ALSOFT_DRIVERS=null " +
                                kRunLimit + TRASTES_IN_VIRTUAL_DISPLAY + " 1920x2000x24 " +
                                launcher + " " + TRASTES_BINARY + " --data-dir " + data_.string() +
                                " --script " + file.string() + " " + args + " > " + name +
                                ".log 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string log(const std::string& name) const {
    return file_bytes(artefacts_ / (name + ".log")).value_or("");
  }

  std::filesystem::path artefacts_;
  TempFolder data_folder_;
  const std::filesystem::path& data_ = data_folder_.path();
};

}  // namespace trastes::testing
