#pragma once

#include <filesystem>
#include <span>

namespace trastes {

/// Encodes mono samples (-1 to 1) at `rate_hz` as an Ogg Vorbis file of the given quality
/// (-0.1 to 1); `serial` names the logical stream. Throws std::runtime_error on failure.
void write_ogg_vorbis(const std::filesystem::path& path, std::span<const float> samples,
                      int rate_hz, float quality, int serial);

}  // namespace trastes
