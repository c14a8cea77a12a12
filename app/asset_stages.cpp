/*
 * Sorts asset files into the packages that a page loads one by one. asset_stage decides by a
 * file's folder and number, while asset_stages lists the stage names in load order.
 */
#include "app/asset_stages.h"

#include <algorithm>

#include "app/assets.h"
#include "songs/song_table.h"

namespace trastes {

std::string song_stage(int song) { return "song" + std::to_string(song); }

std::vector<std::string> asset_stages() {
  std::vector<std::string> stages{kMenuStage, kSceneStage};
  for (int song = 1; song <= kSongCount; ++song) stages.push_back(song_stage(song));
  return stages;
}

std::string asset_stage(const std::filesystem::path& file) {
  const std::string kind = file.parent_path().string();
  const std::string stem = file.stem().string();
  // Tested before the folder: std::stoi reads the stem "7.mipmaps" as 7, so the file would
  // otherwise pass for image 7.
  if (file.stem().extension() == ".mipmaps") return "";
  if (kind == "fonts") return kMenuStage;
  if (kind == "images") {
    const std::vector<int> menu = first_menu_images();
    const bool on_first_menu = std::find(menu.begin(), menu.end(), std::stoi(stem)) != menu.end();
    return on_first_menu ? kMenuStage : kSceneStage;
  }
  if (kind == "sounds") {
    const int sound = std::stoi(stem);
    for (int song = 1; song <= kSongCount; ++song) {
      const SongInfo info = *song_info(song);
      if (sound == info.backing_sound || sound == info.guitar_sound) return song_stage(song);
    }
  }
  // A sound that is no song's track also ends up here.
  return kSceneStage;
}

}  // namespace trastes
