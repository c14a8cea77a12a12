#pragma once

#include <filesystem>
#include <span>

namespace trastes::test {

/// Writes `samples` (interleaved, -1..1, `channels` a frame) as an OGG Vorbis file.
void write_ogg(const std::filesystem::path& path, std::span<const float> samples, int channels,
               int rate_hz = 48000);

}  // namespace trastes::test
