#pragma once

#include <array>

namespace trastes {

/// Image assets of the menus and the results screen, by number, with their size in plane units.
/// An object showing one of them answers touches over the whole image.
struct ImageAsset {
  int number;
  double width;
  double height;
};

/// The tile of song `song` (1 to 10).
constexpr ImageAsset tile_image(int song) { return {song, 200, 100}; }
inline constexpr ImageAsset kArrowImage{11, 80, 120};    ///< points right; mirrored for left
inline constexpr ImageAsset kMenuImage{12, 120, 120};    ///< back to the first menu
inline constexpr ImageAsset kCloseImage{13, 60, 60};     ///< closes the game
inline constexpr ImageAsset kRetryImage{14, 120, 120};   ///< plays the song again
inline constexpr ImageAsset kSettingsImage{18, 60, 60};  ///< opens the settings
// The screens' backgrounds, each covering the whole plane.
inline constexpr ImageAsset kFirstMenuBackground{15, 480, 864};
inline constexpr ImageAsset kSecondMenuBackground{16, 480, 864};
inline constexpr ImageAsset kResultsBackground{17, 480, 864};

/// Every image but the tiles: the buttons, then the screens' backgrounds.
inline constexpr std::array kButtonImages{kArrowImage, kMenuImage, kCloseImage, kRetryImage,
                                          kSettingsImage};
inline constexpr std::array kBackgroundImages{kFirstMenuBackground, kSecondMenuBackground,
                                              kResultsBackground};

}  // namespace trastes
