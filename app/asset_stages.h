#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trastes {

// A page cannot wait for every asset before its first frame: it loads them in stages, each a
// package of its own, and the game is started and played with only the stages that arrived.

/// The stage of the first menu: the font and the first menu's images.
inline constexpr const char* kMenuStage = "menu";
/// The stage of everything the game and results screens draw: the scene's textures and the
/// images the first menu does not show.
inline constexpr const char* kSceneStage = "scene";

/// The stage of song `song`'s two tracks: "song1" to "song10".
std::string song_stage(int song);

/// Every stage, in the order a page loads them: the first menu, the scene, then the songs in
/// song order.
std::vector<std::string> asset_stages();

/// The stage of `file` (relative to the assets folder, as sounds/N.ogg); nothing for the files a
/// page never loads (mipmap levels: a phone's GPU makes them).
std::string asset_stage(const std::filesystem::path& file);

}  // namespace trastes
