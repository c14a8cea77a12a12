#include "app/assets.h"

#include <fstream>

#include "game/images.h"
#include "songs/song_table.h"

#ifndef TRASTES_INSTALLED_ASSETS
#define TRASTES_INSTALLED_ASSETS "/usr/local/share/trastes/assets"
#endif

namespace trastes {
namespace {

namespace fs = std::filesystem;

fs::path image_file(const ImageAsset& image) {
  return fs::path("images") / (std::to_string(image.number) + ".png");
}

std::optional<fs::path> first_missing(const fs::path& folder) {
  for (const fs::path& file : required_assets()) {
    const fs::path p = folder / file;
    std::ifstream in(p, std::ios::binary);
    if (!in || !fs::is_regular_file(p)) return p;
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> game_sounds() {
  std::vector<int> sounds;
  for (int song = 1; song <= kSongCount; ++song) {
    sounds.push_back(song_info(song)->backing_sound);
    sounds.push_back(song_info(song)->guitar_sound);
  }
  return sounds;
}

std::vector<fs::path> required_assets() {
  std::vector<fs::path> files;
  for (const int sound : game_sounds()) {
    files.push_back(fs::path("sounds") / (std::to_string(sound) + ".ogg"));
  }
  for (const int texture : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14}) {
    files.push_back(fs::path("textures") / (std::to_string(texture) + ".png"));
  }
  for (int song = 1; song <= kSongCount; ++song) files.push_back(image_file(tile_image(song)));
  for (const ImageAsset& image : {kArrowImage, kMenuImage, kCloseImage, kRetryImage}) {
    files.push_back(image_file(image));
  }
  files.push_back(fs::path("fonts") / "font0.ttf");
  return files;
}

std::variant<fs::path, MissingAsset> find_assets(const std::optional<std::string>& chosen,
                                                 const fs::path& exe_dir) {
  if (chosen) {
    if (auto missing = first_missing(*chosen)) return MissingAsset{*missing};
    return fs::path(*chosen);
  }
  const fs::path beside = exe_dir / "assets";
  const fs::path installed = TRASTES_INSTALLED_ASSETS;
  const fs::path folder = fs::is_directory(beside) ? beside : installed;
  if (auto missing = first_missing(folder)) return MissingAsset{*missing};
  return folder;
}

}  // namespace trastes
