/*
 * Maps each image number to its painter: 1 to 10 share one painter that takes the number, while 11
 * to 18 have one each. A new image needs a case here as well as its entry in kImageNumbers.
 */
#include "content/menu_images.h"

#include <stdexcept>
#include <string>

namespace trastes {

Image paint_image(int number) {
  if (number >= 1 && number <= 10) return painters::song_tile(number);
  switch (number) {
    case 11:
      return painters::arrow();
    case 12:
      return painters::menu_button();
    case 13:
      return painters::close_button();
    case 14:
      return painters::retry_button();
    case 15:
      return painters::first_menu_background();
    case 16:
      return painters::second_menu_background();
    case 17:
      return painters::results_background();
    case 18:
      return painters::settings_button();
    default:
      throw std::out_of_range("no image " + std::to_string(number) + " is generated");
  }
}

}  // namespace trastes
