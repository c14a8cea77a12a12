/*
 * Halves an image again and again until it is 1 x 1, and packs the resulting levels into one
 * picture or takes them back out. Each level is made with whole-number averaging where both sides
 * of the one before are even, and with fractional weights otherwise. Stacking and unstacking undo
 * each other for such a chain, which leaves out the base image itself. The size functions repeat
 * the halving on the sides alone, so the rule max(1, side / 2) has to stay the same in all of
 * them.
 */
#include "platform/gles/mipmap_levels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trastes {
namespace {

// One pixel's share of a pixel of the next level, along one axis.
struct Tap {
  int index;
  double weight;
};

// For each of the max(1, n / 2) pixels of the next level along an axis of n pixels, the pixels
// under it, weighted by how much of each it covers.
std::vector<std::vector<Tap>> taps(int n) {
  const int m = std::max(1, n / 2);
  // For n = 5, m is 2 and span 2.5: pixel 0 takes pixels 0, 1 and 2 with weights 0.4, 0.4 and 0.2,
  // and pixel 1 takes 2, 3 and 4 with 0.2, 0.4 and 0.4. A side of 1 gives one tap of weight 1, so
  // it stays as it is while the other side shrinks.
  const double span = static_cast<double>(n) / m;
  std::vector<std::vector<Tap>> out(static_cast<std::size_t>(m));
  for (int j = 0; j < m; ++j) {
    const double from = j * span, to = (j + 1) * span;
    for (int i = static_cast<int>(from); i < n && i < to; ++i) {
      const double covered = std::min<double>(i + 1, to) - std::max<double>(i, from);
      // Rounding in j * span can leave a sliver of a neighbour that is not really covered; it is
      // dropped here.
      if (covered > 1e-9) out[static_cast<std::size_t>(j)].push_back({i, covered / span});
    }
  }
  return out;
}

const std::uint8_t* pixel(const RgbaImage& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)) *
                       4];
}

// Where both sides are even each pixel is the rounded mean of four, worked out in whole numbers:
// the font's atlas has its levels made this way at every start.
RgbaImage half_of_even(const RgbaImage& level) {
  RgbaImage half{level.width / 2, level.height / 2, {}};
  half.pixels.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) *
                     4);
  std::uint8_t* out = half.pixels.data();
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      const std::uint8_t* a = pixel(level, 2 * x, 2 * y);
      const std::uint8_t* b = pixel(level, 2 * x, 2 * y + 1);
      // The + 4 steps to the pixel on the right. Adding 2 before the division rounds halves up: 1,
      // 1, 0 and 0 give (2 + 2) / 4 = 1.
      for (int c = 0; c < 4; ++c) {
        *out++ = static_cast<std::uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
      }
    }
  }
  return half;
}

RgbaImage half_of(const RgbaImage& level) {
  if (level.width % 2 == 0 && level.height % 2 == 0) return half_of_even(level);
  const auto across = taps(level.width), down = taps(level.height);
  RgbaImage half{static_cast<int>(across.size()), static_cast<int>(down.size()), {}};
  half.pixels.reserve(across.size() * down.size() * 4);
  for (const auto& rows : down) {
    for (const auto& columns : across) {
      double sum[4] = {};
      for (const Tap& row : rows) {
        for (const Tap& column : columns) {
          const std::uint8_t* p = pixel(level, column.index, row.index);
          for (int c = 0; c < 4; ++c) sum[c] += row.weight * column.weight * p[c];
        }
      }
      for (const double s : sum) {
        // The weights add up to 1, so the sum is a mean within 0 to 255 but for rounding error,
        // which the clamp absorbs.
        half.pixels.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(s), 0L, 255L)));
      }
    }
  }
  return half;
}

}  // namespace

std::filesystem::path mipmaps_file(const std::filesystem::path& image_file) {
  return image_file.parent_path() / (image_file.stem().string() + ".mipmaps.png");
}

std::vector<RgbaImage> mipmap_levels(const RgbaImage& base) {
  std::vector<RgbaImage> levels;
  const RgbaImage* last = &base;
  while (last->width > 1 || last->height > 1) {
    RgbaImage next = half_of(*last);
    levels.push_back(std::move(next));
    // Adding a level may move the earlier ones in memory, so the pointer is taken afresh each
    // time.
    last = &levels.back();
  }
  return levels;
}

RgbaImage stack_levels(const std::vector<RgbaImage>& levels) {
  if (levels.empty()) return {};
  RgbaImage stacked{levels.front().width, 0, {}};
  for (const RgbaImage& level : levels) stacked.height += level.height;
  const auto stacked_row = static_cast<std::size_t>(stacked.width) * 4;
  // The zeros remain to the right of the narrower levels, as only level_row bytes of a row are
  // copied over.
  stacked.pixels.assign(stacked_row * static_cast<std::size_t>(stacked.height), 0);
  std::uint8_t* row = stacked.pixels.data();
  for (const RgbaImage& level : levels) {
    const auto level_row = static_cast<std::size_t>(level.width) * 4;
    for (int y = 0; y < level.height; ++y, row += stacked_row) {
      std::memcpy(row, &level.pixels[static_cast<std::size_t>(y) * level_row], level_row);
    }
  }
  return stacked;
}

std::array<int, 2> stacked_levels_size(int width, int height) {
  std::array<int, 2> size{0, 0};
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    // Sides are at least 1, so a zero means that level 1 has not been seen yet. For 5 x 3 the
    // levels are 2 x 1 and 1 x 1, which gives {2, 2}.
    if (size[0] == 0) size[0] = width;
    size[1] += height;
  }
  return size;
}

std::optional<std::vector<RgbaImage>> unstack_levels(const RgbaImage& stacked, int width,
                                                     int height) {
  // This check keeps the row copies below inside the picture, provided its pixels fill its stated
  // size. A 1 x 1 image with a 0 x 0 picture passes and yields an empty list, not nullopt.
  if (stacked_levels_size(width, height) != std::array{stacked.width, stacked.height}) {
    return std::nullopt;
  }
  std::vector<RgbaImage> levels;
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    levels.push_back({width, height, {}});
  }
  const auto stacked_row = static_cast<std::ptrdiff_t>(stacked.width) * 4;
  auto row = stacked.pixels.begin();
  for (RgbaImage& level : levels) {
    const auto level_row = static_cast<std::ptrdiff_t>(level.width) * 4;
    level.pixels.reserve(static_cast<std::size_t>(level_row * level.height));
    for (int y = 0; y < level.height; ++y, row += stacked_row) {
      level.pixels.insert(level.pixels.end(), row, row + level_row);
    }
  }
  return levels;
}

}  // namespace trastes
