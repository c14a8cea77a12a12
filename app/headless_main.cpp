#include "app/headless_main.h"

#include <iostream>
#include <memory>

#include "app/headless_game.h"
#include "app/script_file.h"
#include "platform/directory_files.h"
#include "platform/headless/memory_files.h"

namespace trastes {

int run_headless(const Options& options, const Settings& settings) {
  auto script = load_script_file(*options.script);
  if (!script) return 2;

  std::unique_ptr<Files> files;
  if (options.data_dir) {
    files = std::make_unique<DirectoryFiles>(*options.data_dir);
  } else {
    files = std::make_unique<MemoryFiles>();
  }
  try {
    HeadlessGame h(std::move(files), stream_sink(std::cout, "standard output"), options.seed,
                   settings);
    h.game.start(options.song);
    return h.run_script(std::move(*script)) == RunEnd::kError ? 1 : 0;
  } catch (const EventStreamLost& lost) {
    // Nobody reads the rest of the run, so it stops here; the store closes as the game unwinds.
    std::cerr << "trastes: " << lost.what() << "\n";
    return 1;
  }
}

}  // namespace trastes
