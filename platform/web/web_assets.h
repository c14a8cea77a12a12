#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trastes {

// The page's loader (web/loader.js) fetches the game's assets stage by stage and writes each
// stage's files into the game's file system when the whole stage has arrived.

/// A stage the loader has written, with its files (relative to the assets folder).
struct ArrivedStage {
  std::string stage;
  std::vector<std::filesystem::path> files;
};

/// The stages written since the last call, in the order they arrived.
std::vector<ArrivedStage> take_arrived_stages();
/// Asks the loader to fetch `stages` before any other and to show their progress over the
/// canvas until they have arrived.
void hurry_stages(const std::vector<std::string>& stages);
/// Lets the loader go on with the stages after the first menu's, in their order.
void load_remaining_stages();

}  // namespace trastes
