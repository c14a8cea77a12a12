#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace trastes {

/// Sound assets the game plays: each song's backing and guitar track.
std::vector<int> game_sounds();

/// Every file the windowed game needs, relative to the assets folder.
std::vector<std::filesystem::path> required_assets();

/// The assets folder: `chosen` (--assets) when given, else the folder beside the executable
/// (`exe_dir`/assets), else the installed data folder. Returns the first missing or unreadable
/// file instead when the folder is not complete.
struct MissingAsset {
  std::filesystem::path file;
};
std::variant<std::filesystem::path, MissingAsset> find_assets(
    const std::optional<std::string>& chosen, const std::filesystem::path& exe_dir);

}  // namespace trastes
