#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace trastes {

/// Sound assets the game plays: each song's backing and guitar track, and the calibration's click.
std::vector<int> game_sounds();

/// Image assets the first menu draws: its background, the arrow, the close button and the tiles
/// of the first songs. The windowed game has them on the GPU before its first frame.
std::vector<int> first_menu_images();

/// Every file the windowed game needs, relative to the assets folder.
std::vector<std::filesystem::path> required_assets();

/// An asset the game cannot start with, and why, in one sentence that names the file.
struct AssetProblem {
  std::filesystem::path file;
  std::string message;
};

/// What is wrong with the contents of `file` (one of required_assets(), or the mipmaps file of
/// one of its images, relative to `folder`), in one sentence that names it; nothing when it can
/// be used.
std::optional<std::string> asset_file_problem(const std::filesystem::path& folder,
                                              const std::filesystem::path& file);

/// The first problem with the assets in `folder`, in the order of required_assets() and then of
/// the mipmaps files beside its images: a file missing or unreadable, an image that is cut
/// short or damaged (check_png: a PNG is not inflated), mipmap levels damaged so or not the
/// size of their image's, a damaged font or one that draws nothing for a printable character, a
/// track that is not a readable Vorbis file, is shorter than its song or has bytes after its last
/// page. An image without a mipmaps file is fine: the GL makes its levels.
std::optional<AssetProblem> check_assets(const std::filesystem::path& folder);

/// The assets folder: `chosen` (--assets) when given, else the folder beside the executable
/// (`exe_dir`/assets), else the installed data folder.
std::filesystem::path assets_folder(const std::optional<std::string>& chosen,
                                    const std::filesystem::path& exe_dir);

/// `folder`, or its first problem when check_assets found one.
std::variant<std::filesystem::path, AssetProblem> checked_folder(
    const std::filesystem::path& folder, std::optional<AssetProblem> problem);

/// The assets folder (assets_folder), or its first problem (check_assets) when it has one.
std::variant<std::filesystem::path, AssetProblem> find_assets(
    const std::optional<std::string>& chosen, const std::filesystem::path& exe_dir);

}  // namespace trastes
