#pragma once

#include <optional>
#include <vector>

#include "platform/gles/rgba_image.h"

namespace trastes {

/// The least peak signal-to-noise ratio, in dB, at which an image encoded with loss still looks
/// the same as the original: well past the point where a difference can be seen on a phone.
inline constexpr double kSameLookDb = 40;

/// The peak signal-to-noise ratio of `b` against `a`, in dB over their red, green and blue (the
/// same size both); infinite when they are equal.
double psnr_db(const RgbaImage& a, const RgbaImage& b);

/// A phone's JPEG of `image`: at the lowest quality whose decoded picture still looks the same
/// (kSameLookDb). Nothing when the image has a pixel that is not opaque, which JPEG cannot keep,
/// or when no quality looks the same.
std::optional<std::vector<unsigned char>> phone_jpeg(const RgbaImage& image);

}  // namespace trastes
