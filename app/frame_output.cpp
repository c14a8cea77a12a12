#include "app/frame_output.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <iostream>

#include "platform/gles/gles_renderer.h"

namespace trastes {

bool save_screenshot(GlesRenderer& renderer, const std::string& file) {
  int width = 0, height = 0;
  const auto pixels = renderer.read_pixels(width, height);
  if (pixels.empty() || !stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
    std::cerr << "trastes: cannot save the screenshot " << file << "\n";
    return false;
  }
  return true;
}

double percentile_ms(std::vector<std::int64_t> durations_us, double p) {
  if (durations_us.empty()) return 0;
  std::sort(durations_us.begin(), durations_us.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(durations_us.size() - 1));
  return static_cast<double>(durations_us[at]) / 1000.0;
}

}  // namespace trastes
