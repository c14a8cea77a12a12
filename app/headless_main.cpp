#include "app/headless_main.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/headless_game.h"
#include "app/script_runner.h"
#include "platform/directory_files.h"
#include "platform/headless/memory_files.h"

namespace trastes {
namespace {

std::vector<std::string> screen_names() { return {"room1", "Menu2", "room3", "RoomResumen"}; }

}  // namespace

int run_headless(const Options& options) {
  std::ifstream file(*options.script, std::ios::binary);
  if (!file) {
    std::cerr << "trastes: cannot read script " << *options.script << "\n";
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();
  auto parsed = parse_script(text.str(), screen_names());
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    std::cerr << "trastes: " << *options.script << ":" << error->line << ": " << error->reason
              << "\n";
    return 2;
  }

  std::unique_ptr<Files> files;
  if (options.data_dir) {
    files = std::make_unique<DirectoryFiles>(*options.data_dir);
  } else {
    files = std::make_unique<MemoryFiles>();
  }
  HeadlessGame h(
      std::move(files), [](const std::string& line) { std::cout << line << '\n'; }, options.seed);
  h.game.start(options.song);
  ScriptRunner runner(h.game, h.driver, h.events, h.display);
  const RunEnd end = runner.run(std::get<std::vector<ScriptCommand>>(parsed));
  std::cout.flush();
  return end == RunEnd::kError ? 1 : 0;
}

}  // namespace trastes
