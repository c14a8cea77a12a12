#pragma once

#include <vector>

#include "content/image.h"

namespace trastes {

/// The image numbers that the build generates, in number order: the song tiles, the buttons and
/// the screens' backgrounds.
std::vector<int> image_numbers();

/// Paints image `number` (one of image_numbers()); std::out_of_range for any other.
Image paint_image(int number);

}  // namespace trastes

// The painters behind paint_image: the pictures of the menus and the results screen.
namespace trastes::painters {

/// Images 1 to 10: the tile of `song`, a cover with the song's number drawn large.
Image song_tile(int song);

/// Image 11: a neon arrow pointing right (the menu mirrors it to point left).
Image arrow();

/// Image 12: the round button back to the first menu, with three bars on it.
Image menu_button();

/// Image 13: the small round button that closes the game, with a cross on it.
Image close_button();

/// Image 14: the round button that plays the song again, with a circular arrow on it.
Image retry_button();

/// Image 15: the first menu's background, a stage under beams with the game's name in neon.
Image first_menu_background();

/// Image 16: the second menu's background, the stage in cooler light.
Image second_menu_background();

/// Image 17: the results screen's background, a warm spot on the score.
Image results_background();

/// Image 18: the small round button of the first menu that opens the settings, with sliders on
/// it.
Image settings_button();

}  // namespace trastes::painters
