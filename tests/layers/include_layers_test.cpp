// Every #include of the game's own folders, checked against the layers the code is built in: a
// folder includes its own headers and those of the layers below it, and only the backends and
// the hosts include a platform library. A new include across a layer fails with its file and
// line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The platform's interfaces: the files at the top of platform/, no backend's.
constexpr const char* kInterfaces = "platform/*";
// The operating system's own headers, for the files and the standard streams.
constexpr const char* kOs = "<os>";
const char* const kOsHeaders[] = {"sys/", "unistd.h", "fcntl.h", "pwd.h", "signal.h"};

bool is_os_header(const std::string& included) {
  return std::any_of(std::begin(kOsHeaders), std::end(kOsHeaders),
                     [&](const char* h) { return included.rfind(h, 0) == 0; });
}

struct Layer {
  const char* folder;                  // the files it holds: the longest folder that matches
  std::vector<std::string> may_use;    // folders its quoted includes may name
  std::vector<std::string> libraries;  // the platform libraries it may include, by prefix
};

const std::vector<Layer>& layers() {
  static const std::vector<Layer> table = {
      {"platform/", {kInterfaces}, {"glm/", kOs}},
      {"platform/headless/", {"platform/headless/", kInterfaces}, {}},
      {"platform/gles/", {"platform/gles/", kInterfaces}, {"GLES3/", "GLES2/", "stb/", "glm/"}},
      {"platform/openal/", {"platform/openal/", kInterfaces}, {"AL/", "stb/"}},
      {"platform/sdl/", {"platform/sdl/", kInterfaces}, {"SDL", kOs}},
      {"platform/web/", {"platform/web/", kInterfaces}, {"emscripten", "AL/", "stb/"}},
      {"platform/house_ads/", {"platform/house_ads/", "platform/gles/", kInterfaces}, {}},
      {"engine/", {"engine/", kInterfaces}, {}},
      {"store/", {"store/", kInterfaces}, {}},
      {"common/", {"common/", "engine/", kInterfaces}, {}},
      {"songs/", {"songs/", "common/", "store/", "engine/", kInterfaces}, {}},
      {"play/", {"play/", "songs/", "common/", "store/", "engine/", kInterfaces}, {}},
      {"results/", {"results/", "common/", "engine/", kInterfaces}, {}},
      {"ads/", {"ads/", "common/", "engine/", kInterfaces}, {}},
      {"game/",
       {"game/", "play/", "songs/", "results/", "ads/", "store/", "common/", "engine/",
        kInterfaces},
       {}},
      // The hosts: the session and what every main shares know the game and the platform's
      // interfaces and backends; only a host's own main includes its window or page library.
      {"app/",
       {"app/", "game/", "play/", "songs/", "results/", "ads/", "store/", "common/", "engine/",
        "platform/"},
       {"stb/", kOs}},
  };
  return table;
}

// Libraries a host's main may include beyond its layer's.
const std::vector<std::pair<std::string, std::string>> kHostMains = {
    {"app/window_main.cpp", "SDL"}, {"app/web_main.cpp", "emscripten"}};

const Layer* layer_of(const std::string& file) {
  const Layer* best = nullptr;
  for (const Layer& l : layers()) {
    const std::string folder = l.folder;
    if (file.rfind(folder, 0) == 0 && (!best || folder.size() > std::string(best->folder).size())) {
      best = &l;
    }
  }
  return best;
}

bool names_folder(const std::string& included, const std::string& folder) {
  if (folder == kInterfaces) {
    return included.rfind("platform/", 0) == 0 &&
           included.find('/', std::string("platform/").size()) == std::string::npos;
  }
  return included.rfind(folder, 0) == 0;
}

// Headers of the platform libraries, as against the standard library's: a folder, or SDL's.
bool is_platform_library(const std::string& included) {
  return is_os_header(included) || included.find('/') != std::string::npos ||
         included.rfind("SDL", 0) == 0 || included.rfind("emscripten", 0) == 0;
}

struct Include {
  std::string file;
  int line;
  std::string path;
  bool quoted;
};

std::vector<Include> includes_under(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  for (const Layer& l : layers()) {
    const fs::path folder = root / l.folder;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      if (layer_of(file) != &l) continue;  // a deeper layer reads it
      std::ifstream in(entry.path());
      int number = 0;
      for (std::string text; std::getline(in, text);) {
        ++number;
        std::smatch m;
        if (std::regex_search(text, m, include)) {
          out.push_back({file, number, m[2].str(), m[1].str() == "\""});
        }
      }
    }
  }
  return out;
}

// What is wrong with one include, or nothing.
std::string fault(const Include& inc) {
  const Layer& l = *layer_of(inc.file);
  if (inc.quoted) {
    if (inc.path.find('/') == std::string::npos) return "";  // a generated or sibling header
    for (const auto& folder : l.may_use) {
      if (names_folder(inc.path, folder)) return "";
    }
    return std::string(l.folder) + " may not include \"" + inc.path + "\"";
  }
  if (!is_platform_library(inc.path)) return "";
  for (const auto& prefix : l.libraries) {
    if (prefix == kOs ? is_os_header(inc.path) : inc.path.rfind(prefix, 0) == 0) return "";
  }
  for (const auto& [main, prefix] : kHostMains) {
    if (inc.file == main && inc.path.rfind(prefix, 0) == 0) return "";
  }
  return std::string(l.folder) + " may not include the library header <" + inc.path + ">";
}

TEST(IncludeLayers, EveryIncludeStaysWithinItsLayer) {
  const auto all = includes_under(TRASTES_SOURCE_DIR);
  ASSERT_GT(all.size(), 300u) << "the source tree was not found at " << TRASTES_SOURCE_DIR;
  for (const Include& inc : all) {
    const std::string why = fault(inc);
    EXPECT_TRUE(why.empty()) << inc.file << ":" << inc.line << ": " << why;
  }
}

// The check itself: includes that cross a layer are caught, those that keep to it are not.
TEST(IncludeLayers, TheCheckCatchesAnIncludeAcrossALayer) {
  struct Case {
    const char* file;
    const char* path;
    bool quoted;
    bool allowed;
  };
  const Case cases[] = {
      {"play/nota.cpp", "common/globals.h", true, true},
      {"play/nota.cpp", "game/game.h", true, false},
      {"common/globals.h", "play/nota.h", true, false},
      {"engine/runtime.cpp", "platform/renderer.h", true, true},
      {"engine/runtime.cpp", "platform/gles/gles_renderer.h", true, false},
      {"songs/chart.cpp", "SDL.h", false, false},
      {"game/game.cpp", "GLES3/gl3.h", false, false},
      {"game/game.cpp", "vector", false, true},
      {"store/best_hits_store.cpp", "unistd.h", false, false},
      {"platform/directory_files.cpp", "unistd.h", false, true},
      {"platform/sdl/sdl_window.h", "SDL.h", false, true},
      {"platform/headless/virtual_mixer.h", "engine/json.h", true, false},
      {"platform/house_ads/house_ads.cpp", "platform/gles/gles_renderer.h", true, true},
      {"app/window_main.cpp", "SDL.h", false, true},
      {"app/session.cpp", "SDL.h", false, false},
      {"app/session.cpp", "platform/openal/openal_audio.h", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fault({c.file, 1, c.path, c.quoted}).empty(), c.allowed) << c.file << " " << c.path;
  }
}

}  // namespace
