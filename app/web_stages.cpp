/*
 * Arriving stages are checked and recorded here for as long as the page lives: a running game is
 * told of them at once, and one started later gets the record through start_assets().
 */
#include "app/web_stages.h"

#include <utility>

#include "app/asset_stages.h"
#include "platform/web/web_assets.h"

namespace trastes {

std::optional<std::string> WebStages::take_arrivals(WindowedGame* game) {
  for (const ArrivedStage& arrived : take_arrived_stages()) {
    if (auto problem = assets_.arrived(arrived.stage, arrived.files)) {
      return std::move(problem->message);
    }
    if (arrived.stage == kSceneStage && game) game->scene_textures_arrived();
    // A song's stage brings its two tracks; the scene's, the calibration's click.
    std::vector<int> sounds;
    for (const std::filesystem::path& file : arrived.files) {
      // The number is the file's name: 7 for "sounds/7" with any extension; a name that starts
      // with no number throws.
      if (file.parent_path() == "sounds") sounds.push_back(std::stoi(file.stem().string()));
    }
    if (sounds.empty()) continue;
    sounds_.insert(sounds_.end(), sounds.begin(), sounds.end());
    if (game) game->sounds_arrived(sounds);
  }
  return std::nullopt;
}

bool WebStages::ready_to_start(int song) const {
  return assets_.has(kMenuStage) && (song == 0 || assets_.missing_for_song(song).empty());
}

void WebStages::hurry_song(int song) { hurry_stages(assets_.missing_for_song(song)); }

// With no sounds yet, the list is empty but present, which means none; an absent one would mean
// all.
AssetsAtStart WebStages::start_assets() const { return {sounds_, assets_.has(kSceneStage)}; }

InputFrame WebStages::pass(InputFrame input, const Game& game) {
  return hold_.pass(std::move(input), game, assets_, hurry_stages);
}

void WebStages::first_frame_shown() {
  // Called after each frame that ran, in later games too, but the request goes out once.
  if (rest_asked_) return;
  rest_asked_ = true;
  load_remaining_stages();
}

}  // namespace trastes
