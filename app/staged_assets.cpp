#include "app/staged_assets.h"

#include <utility>

#include "app/asset_stages.h"

namespace trastes {

std::optional<AssetProblem> StagedAssets::arrived(const std::string& stage,
                                                  std::span<const std::filesystem::path> files) {
  for (const std::filesystem::path& file : files) {
    if (auto problem = asset_file_problem(folder_, file)) {
      return AssetProblem{folder_ / file, *problem};
    }
  }
  arrived_.insert(stage);
  return std::nullopt;
}

std::vector<std::string> StagedAssets::missing_for_song(int song) const {
  std::vector<std::string> missing;
  for (const std::string& stage : {std::string(kSceneStage), song_stage(song)}) {
    if (!has(stage)) missing.push_back(stage);
  }
  return missing;
}

InputFrame TapHold::pass(InputFrame input, const Game& game, const StagedAssets& assets,
                         const Hurry& hurry) {
  if (song_) {
    if (input.back_key) {
      song_.reset();
      held_ = {};
      return input;
    }
    held_.touches.insert(held_.touches.end(), input.touches.begin(), input.touches.end());
    if (!assets.missing_for_song(*song_).empty()) return {};
    song_.reset();
    return std::exchange(held_, {});
  }
  for (std::size_t i = 0; i < input.touches.size(); ++i) {
    const TouchChange& t = input.touches[i];
    if (t.kind != TouchChange::Kind::kDown || t.space != TouchSpace::kDisplayPixels) continue;
    const auto song = game.song_tile_at(game.display_to_plane(t.x, t.y));
    if (!song) continue;
    const std::vector<std::string> missing = assets.missing_for_song(*song);
    if (missing.empty()) continue;
    song_ = song;
    held_.touches.assign(input.touches.begin() + static_cast<std::ptrdiff_t>(i),
                         input.touches.end());
    input.touches.resize(i);
    hurry(missing);
    return input;
  }
  return input;
}

}  // namespace trastes
