/*
 * Maps a texture number to the painter that draws it and hands back the finished image.
 */
#include "content/textures.h"

#include <stdexcept>
#include <string>

#include "content/texture_painters.h"

namespace trastes {

Image paint_texture(int number) {
  switch (number) {
    case 0:
      return painters::side_rail();
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    // Integer division pairs each odd number with the next even one: 3 gives 4 / 2 and 4 gives 5 /
    // 2, both lane 2.
    case 6:
      // Lane 1 has textures 1 and 2, lane 2 has 3 and 4, lane 3 has 5 and 6; even is pressed.
      return painters::target_plate((number + 1) / 2, number % 2 == 0);
    case 7:
      return painters::fret_bar();
    case 8:
      return painters::neck_wood();
    case 9:
      return painters::progress_panel();
    case 10:
      return painters::progress_strip();
    case 14:
      return painters::backdrop();
    // Numbers 11 to 13 end here too, so a new entry in kTextureNumbers needs its own case.
    default:
      throw std::out_of_range("no texture " + std::to_string(number) + " is generated");
  }
}

}  // namespace trastes
