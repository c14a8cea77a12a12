#pragma once

#include <array>

#include "content/image.h"

namespace trastes {

/// The image numbers that the build generates: the song tiles 1 to 10, then the buttons.
inline constexpr std::array<int, 14> kImageNumbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

/// Paints image `number` (one of kImageNumbers); std::out_of_range for any other.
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

}  // namespace trastes::painters
