/*
 * Encodes interleaved float samples into an Ogg Vorbis file in one call. Samples go into the
 * analysis state a chunk at a time, come out as blocks, become packets and leave as pages written
 * to disk. The three header packets must precede the audio, and an end mark must follow the last
 * chunk before the final flush.
 */
#include "tests/openal/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace trastes::test {
namespace {

constexpr int kBlockFrames = 1024;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void write_page(std::FILE* out, const ogg_page& page) {
  std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
  std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
}

}  // namespace

void write_ogg(const std::filesystem::path& path, std::span<const float> samples, int channels,
               int rate_hz) {
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.string().c_str(), "wb"));
  if (!out) throw std::runtime_error("cannot write " + path.string());

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate_hz, 0.9f) != 0) {
    throw std::runtime_error("vorbis encoder set-up failed");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // Flushing forces the headers out even though they don't fill a page, so audio starts on a fresh
  // page, as Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) write_page(out.get(), page);

  // Takes every block the encoder can complete so far; pages are written only once full, so a
  // remainder waits for later packets or the last flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write_page(out.get(), page);
      }
    }
  };

  // A trailing partial frame is dropped: 7 stereo samples give 3 frames.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  for (std::size_t start = 0; start < frames; start += kBlockFrames) {
    // The last chunk may be short: 4800 frames go as four of 1024, then 704.
    const std::size_t count = std::min<std::size_t>(kBlockFrames, frames - start);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        buffer[c][i] =
            samples[(start + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // Zero marks the end of the stream, releasing the blocks still held back for overlap.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) write_page(out.get(), page);

  // The info goes last because the analysis state points to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

}  // namespace trastes::test
