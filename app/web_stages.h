#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/staged_assets.h"
#include "app/windowed_game.h"

namespace trastes {

/// The browser host's side of the page's staged loading: it takes in the stages of assets as
/// the page's loader (web/loader.js) delivers them, checks them, hands the game what arrived,
/// and holds back a tap on a song whose tracks are still on their way.
class WebStages {
 public:
  /// The assets folder the loader writes into.
  static constexpr const char* kFolder = "/assets";

  /// Takes in the stages delivered since the last call, into `game` once there is one. The
  /// problem, in one line naming the file, when a stage holds a damaged one: the game must stop.
  std::optional<std::string> take_arrivals(WindowedGame* game);
  /// Whether the game can start: the first menu's stage has arrived and, for a `song` (1 to 10)
  /// to start with, its game screen's.
  bool ready_to_start(int song) const;
  /// Asks for the stages the game screen of `song` needs to come first.
  void hurry_song(int song);
  /// The sounds and the scene's textures that have arrived, for a game about to start.
  AssetsAtStart start_assets() const;
  /// The input of the game's next frame, the script's with the player's: a tap on a song still
  /// on its way is held (TapHold) while the page shows its progress.
  InputFrame pass(InputFrame input, const Game& game);
  /// The first menu is on the screen: the other stages may come.
  void first_frame_shown();

 private:
  StagedAssets assets_{kFolder};
  TapHold hold_;
  std::vector<int> sounds_;  // of the songs whose stage arrived
  bool rest_asked_ = false;
};

}  // namespace trastes
