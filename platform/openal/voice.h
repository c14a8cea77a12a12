#pragma once

#include <AL/al.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/openal/vorbis_stream.h"

namespace trastes {

class AlDevice;

/// One OpenAL source streaming one playing sound through a few queued buffers.
class Voice final {
 public:
  using Clock = std::chrono::steady_clock;

  /// Buffers kept queued on the source.
  static constexpr int kBuffers = 4;
  /// Frames in each buffer (about 43 ms at 48 kHz; the queue holds about 170 ms).
  static constexpr int kBufferFrames = 2048;

  /// Makes the source and its buffers on the current context.
  explicit Voice(const AlDevice& device);
  /// Deletes the source and its buffers.
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  /// Plays `stream` of `sound` from its first sample at full gain, stopping what played before.
  void start(int sound, int priority, std::uint64_t serial, std::unique_ptr<VorbisStream> stream);
  /// Stops at once; the voice is free again.
  void stop();
  /// Replaces the buffers the source has played with the next decoded ones; restarts the source
  /// when it ran dry before the sound's end (a starvation, heard as a gap).
  void refill(Clock::time_point now);
  /// Sets the source's gain (0 silent, 1 full).
  void set_gain(double gain);

  /// True while samples of the sound remain to be heard, up to its last one leaving the output.
  bool is_live(Clock::time_point now);
  /// The sound played, while live.
  int sound() const { return sound_; }
  /// The priority it was started with.
  int priority() const { return priority_; }
  /// Start order: a higher serial started later.
  std::uint64_t serial() const { return serial_; }
  /// Frames of the sound mixed so far, while live; once the last one is mixed, carried on at the
  /// sound's rate until it has left the output. The output's latency later they are heard.
  std::optional<std::int64_t> mixed_frames(Clock::time_point now) const;
  /// The sound's rate in samples a second.
  int rate_hz() const { return rate_hz_; }
  /// The OpenAL source.
  ALuint source() const { return source_; }
  /// Times the source ran out of queued buffers before its sound's end, over the voice's life.
  std::int64_t starvations() const { return starvations_; }

 private:
  enum class State { kIdle, kPlaying, kLeavingOutput };

  void unqueue_played();
  void queue_decoded();
  void note_end(Clock::time_point now);

  const AlDevice& device_;
  ALuint source_ = 0;
  std::array<ALuint, kBuffers> buffers_{};
  std::vector<ALuint> free_buffers_;
  std::deque<std::int64_t> queued_frames_;
  std::vector<std::int16_t> pcm_;

  State state_ = State::kIdle;
  int sound_ = -1;
  int priority_ = 0;
  std::uint64_t serial_ = 0;
  std::unique_ptr<VorbisStream> stream_;
  ALenum format_ = 0;
  int rate_hz_ = 0;
  bool decoded_all_ = false;
  std::int64_t played_frames_ = 0;
  std::int64_t starvations_ = 0;
  Clock::time_point ended_at_;  // when the last frame was mixed
  Clock::time_point leaves_output_at_;
};

}  // namespace trastes
