/*
 * Ties image numbers to the painters that draw them: one function collects the numbers from the
 * song table and the asset arrays, the other picks a painter by number. The two are kept in step
 * by hand, so an asset added to an array also needs a case in the switch, or its number is listed
 * but throws when painted.
 */
#include "content/menu_images.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/images.h"
#include "songs/song_table.h"

namespace trastes {

std::vector<int> image_numbers() {
  std::vector<int> numbers;
  for (int song = 1; song <= kSongCount; ++song) numbers.push_back(tile_image(song).number);
  for (const ImageAsset& image : kButtonImages) numbers.push_back(image.number);
  for (const ImageAsset& image : kBackgroundImages) numbers.push_back(image.number);
  // Sorting keeps duplicates, so a number shared by two assets would be listed twice.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

Image paint_image(int number) {
  // Tiles are tried before the switch, so a tile's number would win over an equal case label.
  for (int song = 1; song <= kSongCount; ++song) {
    if (number == tile_image(song).number) return painters::song_tile(song);
  }
  switch (number) {
    case kArrowImage.number:
      return painters::arrow();
    case kMenuImage.number:
      return painters::menu_button();
    case kCloseImage.number:
      return painters::close_button();
    case kRetryImage.number:
      return painters::retry_button();
    case kFirstMenuBackground.number:
      return painters::first_menu_background();
    case kSecondMenuBackground.number:
      return painters::second_menu_background();
    case kResultsBackground.number:
      return painters::results_background();
    case kSettingsImage.number:
      return painters::settings_button();
    default:
      throw std::out_of_range("no image " + std::to_string(number) + " is generated");
  }
}

}  // namespace trastes
