/*
 * Gates input on the arrival of files: a stage joins the arrived set once its files pass the
 * check, and a touch that needs a stage outside the set is queued with what follows it. `pass`
 * looks at the set again on each call, so a queue opens at the first call after its last stage
 * lands.
 */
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
  // An empty `files` finds no problem and counts as arrived; taking a stage in twice changes
  // nothing.
  arrived_.insert(stage);
  return std::nullopt;
}

std::vector<std::string> StagedAssets::missing(const std::vector<std::string>& stages) const {
  std::vector<std::string> left;
  for (const std::string& stage : stages) {
    if (!has(stage)) left.push_back(stage);
  }
  return left;
}

std::vector<std::string> StagedAssets::missing_for_song(int song) const {
  return missing({kSceneStage, song_stage(song)});
}

InputFrame TapHold::pass(InputFrame input, const Game& game, const StagedAssets& assets,
                         const Hurry& hurry) {
  if (!waiting_.empty()) {
    if (input.back_key) {
      waiting_.clear();
      held_ = {};
      return input;
    }
    held_.touches.insert(held_.touches.end(), input.touches.begin(), input.touches.end());
    // Checked after the new touches are appended, so a release hands over old and new together, in
    // order.
    if (!assets.missing(waiting_).empty()) return {};
    waiting_.clear();
    return std::exchange(held_, {});
  }
  for (std::size_t i = 0; i < input.touches.size(); ++i) {
    const TouchChange& t = input.touches[i];
    if (t.kind != TouchChange::Kind::kDown) continue;
    // A script's touches come in the plane's points, a finger's in display pixels.
    const Point at =
        t.space == TouchSpace::kScenePlane ? Point{t.x, t.y} : game.display_to_plane(t.x, t.y);
    const auto song = game.song_tile_at(at);
    const std::vector<std::string> missing =
        song ? assets.missing_for_song(*song) : assets.missing({kSceneStage});
    if (missing.empty()) continue;
    waiting_ = missing;
    // With a held tap at index 2 of 5, touches 0 and 1 go through now and 2 to 4 wait. The copy
    // must precede the resize, which destroys them.
    held_.touches.assign(input.touches.begin() + static_cast<std::ptrdiff_t>(i),
                         input.touches.end());
    input.touches.resize(i);
    hurry(missing);
    return input;
  }
  return input;
}

}  // namespace trastes
