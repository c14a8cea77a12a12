#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/assets.h"
#include "game/game.h"
#include "platform/input.h"

namespace trastes {

/// The assets of a game whose files arrive while it runs, stage by stage (app/asset_stages.h):
/// each file is checked as it arrives, as the start-up check would have checked it, and the
/// game asks here whether what it is about to read is there.
class StagedAssets {
 public:
  explicit StagedAssets(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Takes in `stage`, whose `files` (relative to the folder) have arrived there. The first
  /// problem with one of them, naming the file; the stage counts as arrived only without one.
  std::optional<AssetProblem> arrived(const std::string& stage,
                                      std::span<const std::filesystem::path> files);
  /// Whether `stage` has arrived.
  bool has(const std::string& stage) const { return arrived_.contains(stage); }
  /// Of `stages`, those that have not arrived.
  std::vector<std::string> missing(const std::vector<std::string>& stages) const;
  /// The stages the game screen of `song` needs that have not arrived: the scene's and the
  /// song's own.
  std::vector<std::string> missing_for_song(int song) const;

 private:
  std::filesystem::path folder_;
  std::set<std::string> arrived_;
};

/// Holds back a touch that goes down on the tile of a song whose stages have not arrived, with
/// everything after it, a finger's or a script's alike: the tile would start the song's game screen
/// at once, and that plays both tracks. Until the scene's stage is there any other touch is held as
/// well: the menus' other controls lead to screens drawn from it (the second menu, the end of the
/// game). The touches go on to the game, in their order, once the stages have arrived.
class TapHold {
 public:
  /// Asks for the stages a held tap waits for to come first.
  using Hurry = std::function<void(const std::vector<std::string>& stages)>;

  /// The input the game is to see of `input`, the player's since the last frame: all of it,
  /// or what came before a held tap, or nothing while one is held; the held touches and what
  /// came since when the stages it waits for are there. The back key drops a held tap and goes
  /// through.
  InputFrame pass(InputFrame input, const Game& game, const StagedAssets& assets,
                  const Hurry& hurry);
  /// The stages a held tap waits for; none when no tap is held.
  const std::vector<std::string>& waiting_for() const { return waiting_; }

 private:
  std::vector<std::string> waiting_;
  InputFrame held_;
};

}  // namespace trastes
