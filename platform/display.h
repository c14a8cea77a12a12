#pragma once

namespace trastes {

/// The size of the display the game is shown on.
struct DisplaySize {
  int width_px = 540;
  int height_px = 972;
  friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

}  // namespace trastes
