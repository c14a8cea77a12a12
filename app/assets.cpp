#include "app/assets.h"

#include <cmath>
#include <functional>
#include <future>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "common/click_track.h"
#include "common/images.h"
#include "platform/gles/glyph_atlas.h"
#include "platform/gles/mipmap_levels.h"
#include "platform/gles/texture.h"
#include "platform/openal/openal_audio.h"
#include "platform/openal/vorbis_stream.h"
#include "platform/side_by_side.h"
#include "platform/texture_numbers.h"
#include "songs/song_table.h"
#include "songs/track_lengths.h"

#ifndef TRASTES_INSTALLED_ASSETS
// The last resort of assets_folder; a build that installs the data elsewhere defines this macro
// itself.
#define TRASTES_INSTALLED_ASSETS "/usr/local/share/trastes/assets"
#endif

namespace trastes {
namespace {

namespace fs = std::filesystem;

// The tiles each menu shows, songs 1 to 5 on the first (game/screens.cpp lays them out).
constexpr int kSongsPerMenu = 5;

fs::path image_file(const ImageAsset& image) {
  return fs::path("images") / (std::to_string(image.number) + ".png");
}

// A file that is there but cannot be read, or is no file of its kind, is told by its own check.
std::optional<AssetProblem> first_missing(const fs::path& folder) {
  for (const fs::path& file : required_assets()) {
    const fs::path p = folder / file;
    std::error_code error;
    if (!fs::exists(p, error)) return AssetProblem{p, "missing asset " + p.string()};
  }
  return std::nullopt;
}

std::string seconds_text(double seconds) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << seconds << " s";
  return text.str();
}

// A track shorter than its song would end the song before its last notes; bytes after its last
// page are no track at all, and may be any number of them.
std::optional<std::string> track_problem(const fs::path& file, int sound) {
  const VorbisStream stream(file);
  if (auto problem = OpenAlAudio::format_problem(file, stream)) return problem;
  const double rate_hz = stream.rate_hz();
  // The song's length to the nearest frame: tracks are written that long.
  const auto needed_frames =
      std::llround(static_cast<double>(track_length_us(sound)) * 1e-6 * rate_hz);
  if (stream.length_frames() < needed_frames) {
    return "sound file " + file.string() + " lasts " +
           seconds_text(static_cast<double>(stream.length_frames()) / rate_hz) +
           ", shorter than its song (" +
           seconds_text(static_cast<double>(needed_frames) / rate_hz) + ")";
  }
  if (stream.bytes_after_last_page() > 0) {
    return "sound file " + file.string() + " has " +
           std::to_string(stream.bytes_after_last_page()) + " bytes after its last page";
  }
  return std::nullopt;
}

// A mipmaps file must hold the levels of its image's size; an image that cannot be read has its
// own problem, named by its own check.
std::optional<std::string> mipmaps_problem(const fs::path& file, const fs::path& image) {
  if (const auto size = image_size(image)) check_mipmaps(file, (*size)[0], (*size)[1]);
  return std::nullopt;
}

bool is_mipmaps_file(const fs::path& file) { return file.stem().extension() == ".mipmaps"; }

// The assets to check in `folder`: the required ones, then the mipmaps files beside their images.
std::vector<fs::path> checked_assets(const fs::path& folder) {
  std::vector<fs::path> files = required_assets();
  // The count is taken before the loop because the loop appends to the list it walks: only the
  // required files are visited, not the mipmaps files added behind them. Indices also stay good
  // when push_back moves the elements, as iterators would not.
  for (std::size_t i = 0, required = files.size(); i < required; ++i) {
    const fs::path mipmaps = mipmaps_file(files[i]);
    if (files[i].extension() == ".png" && fs::exists(folder / mipmaps)) files.push_back(mipmaps);
  }
  return files;
}

}  // namespace

std::vector<int> game_sounds() {
  std::vector<int> sounds;
  for (int song = 1; song <= kSongCount; ++song) {
    // The result is dereferenced untested, so each number from 1 to kSongCount must have its entry
    // in the song table.
    sounds.push_back(song_info(song)->backing_sound);
    sounds.push_back(song_info(song)->guitar_sound);
  }
  sounds.push_back(kClickSound);
  return sounds;
}

std::vector<int> first_menu_images() {
  std::vector<int> images{kFirstMenuBackground.number, kArrowImage.number, kCloseImage.number,
                          kSettingsImage.number};
  for (int song = 1; song <= kSongsPerMenu; ++song) images.push_back(tile_image(song).number);
  return images;
}

std::vector<fs::path> required_assets() {
  std::vector<fs::path> files;
  for (const int sound : game_sounds()) {
    files.push_back(fs::path("sounds") / (std::to_string(sound) + ".ogg"));
  }
  for (const int texture : kRequiredTextures) {
    files.push_back(fs::path("textures") / (std::to_string(texture) + ".png"));
  }
  for (int song = 1; song <= kSongCount; ++song) files.push_back(image_file(tile_image(song)));
  for (const ImageAsset& image : kButtonImages) files.push_back(image_file(image));
  files.push_back(fs::path("fonts") / "font0.ttf");
  return files;
}

std::optional<std::string> asset_file_problem(const fs::path& folder, const fs::path& file) {
  const fs::path p = folder / file;
  const fs::path kind = file.parent_path();
  try {
    if (kind == "sounds") return track_problem(p, std::stoi(file.stem().string()));
    if (kind == "fonts") {
      read_font(p);
      return std::nullopt;
    }
    if (is_mipmaps_file(file)) {
      return mipmaps_problem(p, p.parent_path() / (file.stem().stem().string() + ".png"));
    }
    check_png(p);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::nullopt;
}

std::optional<AssetProblem> check_assets(const fs::path& folder) {
  if (auto missing = first_missing(folder)) return missing;
  const std::vector<fs::path> files = checked_assets(folder);
  // The files are checked side by side (one after the other where there are no threads).
  std::vector<std::optional<std::string>> problems(files.size());
  for_each_side_by_side(files.size(),
                        [&](std::size_t i) { problems[i] = asset_file_problem(folder, files[i]); });
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (problems[i]) return AssetProblem{folder / files[i], *problems[i]};
  }
  return std::nullopt;
}

fs::path assets_folder(const std::optional<std::string>& chosen, const fs::path& exe_dir) {
  const fs::path beside = exe_dir / "assets";
  // A chosen folder is taken without a look at the disk. If it does not exist, check_assets
  // reports the first required file in it as missing.
  if (chosen) return *chosen;
  return fs::is_directory(beside) ? beside : fs::path(TRASTES_INSTALLED_ASSETS);
}

std::variant<fs::path, AssetProblem> checked_folder(const fs::path& folder,
                                                    std::optional<AssetProblem> problem) {
  if (problem) return *std::move(problem);
  return folder;
}

std::variant<fs::path, AssetProblem> find_assets(const std::optional<std::string>& chosen,
                                                 const fs::path& exe_dir) {
  const fs::path folder = assets_folder(chosen, exe_dir);
  // No images being decoded are passed, so every image is decoded by the check itself.
  return checked_folder(folder, check_assets(folder));
}

}  // namespace trastes
