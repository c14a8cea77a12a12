/*
 * Passes stage names and file lists as plain text between the game and the page's loader object,
 * window.trastesAssets. Where the page has no such object, nothing arrives and requests do
 * nothing.
 */
#include "platform/web/web_assets.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace trastes {
namespace {

// clang-format off
// One line a file: the stage, a space, the file.
EM_JS(char*, js_take_arrived, (), {
  const lines = window.trastesAssets ? window.trastesAssets.take() : "";
  const size = lengthBytesUTF8(lines) + 1;
  const text = _malloc(size);
  stringToUTF8(lines, text, size);
  return text;
});

// Splits on single spaces what hurry_stages() joined, so a stage name must not contain one.
EM_JS(void, js_hurry, (const char* stages), {
  if (window.trastesAssets) window.trastesAssets.hurry(UTF8ToString(stages).split(" "));
});

EM_JS(void, js_load_rest, (), {
  if (window.trastesAssets) window.trastesAssets.loadRest();
});
// clang-format on

}  // namespace

std::vector<ArrivedStage> take_arrived_stages() {
  // The script allocated the text with _malloc, so it is freed with std::free.
  const std::unique_ptr<char, decltype(&std::free)> text(js_take_arrived(), &std::free);
  std::istringstream lines(text.get());
  std::vector<ArrivedStage> stages;
  std::string stage, file;
  while (lines >> stage >> file) {
    // Only neighbouring lines share an entry: "a 1.png", "a 2.png", "b 3.png" give two stages, the
    // first with two files.
    if (stages.empty() || stages.back().stage != stage) stages.push_back({stage, {}});
    stages.back().files.emplace_back(file);
  }
  return stages;
}

void hurry_stages(const std::vector<std::string>& stages) {
  std::string names;
  for (const std::string& stage : stages) names += (names.empty() ? "" : " ") + stage;
  js_hurry(names.c_str());
}

void load_remaining_stages() { js_load_rest(); }

}  // namespace trastes
