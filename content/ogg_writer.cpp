#include "content/ogg_writer.h"

#include "content/partial_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace trastes {
namespace {

// Frames handed to the encoder at a time; large single writes are not safe with every encoder.
constexpr std::size_t kBlockFrames = 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The encoder's state, torn down in reverse order of set-up whatever happens.
class VorbisStream {
 public:
  VorbisStream(int rate_hz, float quality, int serial) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, 1, rate_hz, quality) != 0) {
      vorbis_info_clear(&info_);
      throw std::runtime_error("the Vorbis encoder refuses rate " + std::to_string(rate_hz) +
                               " Hz at quality " + std::to_string(quality));
    }
    vorbis_comment_init(&comment_);
    vorbis_comment_add_tag(&comment_, "ENCODER", "trastes make_assets");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, serial);
  }
  ~VorbisStream() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // Writes the three header packets, each header page flushed on its own.
  template <typename Sink>
  void write_headers(Sink& sink) {
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &id);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) sink(page);
  }

  // Hands frames to the encoder (none: the end of the stream) and writes the pages made.
  template <typename Sink>
  void encode(std::span<const float> frames, Sink& sink) {
    if (!frames.empty()) {
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames.size()));
      std::copy(frames.begin(), frames.end(), buffer[0]);
    }
    vorbis_analysis_wrote(&dsp_, static_cast<int>(frames.size()));
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) sink(page);
      }
    }
  }

  // Writes the pages still held, the last one marked as the end of the stream.
  template <typename Sink>
  void flush(Sink& sink) {
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) sink(page);
  }

 private:
  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
};

}  // namespace

void write_ogg_vorbis(const std::filesystem::path& path, std::span<const float> samples,
                      int rate_hz, float quality, int serial) {
  // Written beside the target and renamed, so an interrupted run never leaves half a file.
  const std::filesystem::path partial = partial_path(path);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
  if (!file) {
    throw std::runtime_error("cannot create " + partial.string() + ": " +
                             std::generic_category().message(errno));
  }
  bool write_failed = false;
  auto sink = [&](const ogg_page& page) {
    const auto header = static_cast<std::size_t>(page.header_len);
    const auto body = static_cast<std::size_t>(page.body_len);
    write_failed |= std::fwrite(page.header, 1, header, file.get()) != header;
    write_failed |= std::fwrite(page.body, 1, body, file.get()) != body;
  };

  VorbisStream stream(rate_hz, quality, serial);
  stream.write_headers(sink);
  for (std::size_t at = 0; at < samples.size(); at += kBlockFrames) {
    stream.encode(samples.subspan(at, std::min(kBlockFrames, samples.size() - at)), sink);
  }
  stream.encode({}, sink);
  stream.flush(sink);

  write_failed |= std::fclose(file.release()) != 0;
  if (write_failed) {
    std::filesystem::remove(partial);
    throw std::runtime_error("cannot write " + partial.string());
  }
  finish_partial(path);
}

}  // namespace trastes
