#include "platform/openal/vorbis_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/asset_file.h"

// Debian's libstb carries the compiled decoder; this header declares it only.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

// The decoder is given the file page by page, each page checked first. A damaged page (or a
// packet the decoder refuses) costs the packets it held and the one after, which the next packet
// needs to overlap with: that stretch is silent, and the pages after it are decoded exactly as
// in a whole file and played where their granule positions put them, so that the track keeps
// its length and its place beside the other track and the notes.

namespace trastes {
namespace {

// The identification, comment and setup packets, before the first sound.
constexpr int kHeaderPackets = 3;

// Rounded to the nearest step, as the decoder's own conversion to 16 bits rounds.
std::int16_t sample_16(float sample) {
  return static_cast<std::int16_t>(std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L));
}

// A place in the track as a player reads it: 1:23.4, the tenths cut, not rounded.
std::string track_time(std::int64_t frames, int rate_hz) {
  const std::int64_t tenths = frames * 10 / rate_hz;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

}  // namespace

VorbisStream::VorbisStream(const std::filesystem::path& path) : path_(path) {
  auto opened = open_asset_stream(path, AssetKind::kTrack);
  if (auto* problem = std::get_if<std::string>(&opened)) {
    throw std::runtime_error("sound file " + path.string() + " cannot be read: " + *problem);
  }
  file_.reset(std::get<std::FILE*>(opened));
  ogg_.emplace(file_.get());
  pages_.emplace(*ogg_);
  open_decoder();
  const stb_vorbis_info info = stb_vorbis_get_info(decoder_);
  channels_ = info.channels;
  rate_hz_ = static_cast<int>(info.sample_rate);
  // From the pages' headers alone, without decoding: cheap enough for every play.
  const OggFile::End end = ogg_->find_end();
  length_frames_ = end.length_frames;
  bytes_after_last_page_ = end.cut ? 0 : ogg_->size() - end.end_offset;
}

VorbisStream::~VorbisStream() { stb_vorbis_close(decoder_); }

void VorbisStream::open_decoder() {
  const auto refused = [this](const std::string& why) {
    return std::runtime_error("sound file " + path_.string() +
                              " is not a readable OGG Vorbis file (" + why + ")");
  };
  for (int packets = 0; packets < kHeaderPackets;) {
    const auto page = pages_->next();
    if (!page || pages_->broken_before()) {
      throw refused(page ? "its headers are damaged" : "its headers are cut short");
    }
    give(*page);
    packets += page->packets_ended;
  }
  int used = 0, code = 0;
  decoder_ = stb_vorbis_open_pushdata(pending_.data(), static_cast<int>(pending_.size()), &used,
                                      &code, nullptr);
  if (decoder_ == nullptr) throw refused("decoder error " + std::to_string(code));
  pending_used_ = static_cast<std::size_t>(used);
}

void VorbisStream::give(const OggPage& page) {
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pending_used_));
  pending_used_ = 0;
  pending_.insert(pending_.end(), page.bytes.begin(), page.bytes.end());
}

int VorbisStream::read(std::span<std::int16_t> out) {
  const auto channels = static_cast<std::size_t>(channels_);
  const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(out.size() / channels), length_frames_ - read_frames_));
  std::size_t frames = 0;
  while (frames < wanted) {
    std::int16_t* to = out.data() + frames * channels;
    if (silent_frames_ > 0) {
      const auto n = std::min(wanted - frames, static_cast<std::size_t>(silent_frames_));
      std::fill_n(to, n * channels, std::int16_t{0});
      silent_frames_ -= static_cast<std::int64_t>(n);
      frames += n;
    } else if (decoded_read_ < decoded_.size()) {
      const auto n = std::min(wanted - frames, (decoded_.size() - decoded_read_) / channels);
      std::copy_n(decoded_.begin() + static_cast<std::ptrdiff_t>(decoded_read_), n * channels, to);
      decoded_read_ += n * channels;
      frames += n;
    } else {
      decoded_.clear();
      decoded_read_ = 0;
      if (decode_more()) continue;
      // The pages ran out before the track's end: what they lacked is silent.
      report_damage();
      silent_frames_ = length_frames_ - placed_frames_;
      placed_frames_ = length_frames_;
    }
  }
  read_frames_ += static_cast<std::int64_t>(frames);
  return static_cast<int>(frames);
}

bool VorbisStream::decode_more() {
  while (!pages_ended_ && decoded_.empty()) {
    int channels = 0, frames = 0;
    float** pcm = nullptr;
    const int used = stb_vorbis_decode_frame_pushdata(
        decoder_, pending_.data() + pending_used_,
        static_cast<int>(pending_.size() - pending_used_), &channels, &pcm, &frames);
    const int error = stb_vorbis_get_error(decoder_);
    if (error != VORBIS__no_error && error != VORBIS_need_more_data) {
      lose_place();  // a packet the decoder refuses, on a page whose checksum is right
      continue;
    }
    pending_used_ += static_cast<std::size_t>(used);
    if (frames > 0) take(pcm, frames);
    if (used > 0) continue;
    // Every packet that ends on the pages given so far is decoded.
    page_decoded();
    const auto page = pages_->next();
    if (!page) {
      pages_ended_ = true;
      break;
    }
    if (pages_->broken_before()) lose_place();
    give(*page);
  }
  return !decoded_.empty();
}

void VorbisStream::take(float** pcm, int frames) {
  std::vector<std::int16_t>& to = lost_ ? held_ : decoded_;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels_; ++c) to.push_back(sample_16(pcm[c][i]));
  }
  if (!lost_) placed_frames_ += frames;
}

void VorbisStream::page_decoded() {
  // Where in the track the frames decoded so far end, as the decoder counts from the granule
  // positions; unknown from losing its place until a page that ends a packet is decoded again.
  const std::int64_t decoded_to = stb_vorbis_get_sample_offset(decoder_);
  if (decoded_to < 0) return;
  if (lost_) {
    // The held frames end there; what lies between them and the frames placed before is the
    // damage.
    const auto channels = static_cast<std::size_t>(channels_);
    const auto held_frames = static_cast<std::int64_t>(held_.size() / channels);
    const std::int64_t gap =
        known_frames_ + (decoded_to - known_place_) - placed_frames_ - held_frames;
    // Pages that disagree about where they lie: the track keeps its length.
    const auto dropped = static_cast<std::size_t>(std::clamp<std::int64_t>(-gap, 0, held_frames));
    silent_frames_ += std::max<std::int64_t>(gap, 0);
    decoded_.insert(decoded_.end(), held_.begin() + static_cast<std::ptrdiff_t>(dropped * channels),
                    held_.end());
    placed_frames_ +=
        std::max<std::int64_t>(gap, 0) + held_frames - static_cast<std::int64_t>(dropped);
    held_.clear();
    lost_ = false;
  }
  known_place_ = decoded_to;
  known_frames_ = placed_frames_;
}

void VorbisStream::lose_place() {
  report_damage();
  // The decoder then looks for a whole page to resume after, and takes the empty one; the pages
  // given before it can no longer be decoded in their place.
  stb_vorbis_flush_pushdata(decoder_);
  pending_ = empty_ogg_page();
  pending_used_ = 0;
  held_.clear();
  lost_ = true;
}

void VorbisStream::report_damage() {
  if (reported_) return;
  reported_ = true;
  std::cerr << "trastes: sound file " << path_.string() << " is damaged at "
            << track_time(placed_frames_, rate_hz_) << "\n";
}

}  // namespace trastes
