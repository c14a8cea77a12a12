/*
 * Streams one sound at a time through an OpenAL source, using a small set of buffers that
 * circulate between free_buffers_ and the source's queue. start() fills the queue and plays;
 * refill() must then be called regularly to take back played buffers and decode into them. After
 * the last frame is mixed the voice stays live for the output's latency, and is_live() finally
 * turns it idle. There is no lock here, so callers must serialise their calls.
 */
#include "platform/openal/voice.h"

#include <AL/alext.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "platform/openal/al_device.h"

namespace trastes {

Voice::Voice(const AlDevice& device) : device_(device) {
  // Clears any earlier error, so that the check below speaks for these two calls alone.
  alGetError();
  alGenSources(1, &source_);
  alGenBuffers(kBuffers, buffers_.data());
  if (alGetError() != AL_NO_ERROR) throw std::runtime_error("cannot make OpenAL sources");
  // Every sound plays at the listener, unpanned; stereo tracks keep their own channels.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  if (alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE) {
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  }
  free_buffers_.assign(buffers_.begin(), buffers_.end());
  pcm_.resize(static_cast<std::size_t>(kBufferFrames) * 2);
}

Voice::~Voice() {
  // OpenAL refuses to delete a buffer still attached to a source, so the queue is detached first.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  alDeleteBuffers(kBuffers, buffers_.data());
}

void Voice::start(int sound, int priority, std::uint64_t serial,
                  std::unique_ptr<VorbisStream> stream) {
  stop();
  sound_ = sound;
  priority_ = priority;
  serial_ = serial;
  format_ = stream->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  rate_hz_ = stream->rate_hz();
  stream_ = std::move(stream);
  decoded_all_ = false;
  played_frames_ = 0;
  state_ = State::kPlaying;
  // The source keeps the gain of the sound before, which may have been muted.
  alSourcef(source_, AL_GAIN, 1.0f);
  queue_decoded();
  // A file without any frames ends here, as there is nothing for the source to play.
  if (queued_frames_.empty()) {
    note_end(Clock::now());
    return;
  }
  alSourcePlay(source_);
}

void Voice::stop() {
  alSourceStop(source_);
  // Detaching from a stopped source empties its whole queue, played or not, so all the buffers are
  // free again.
  alSourcei(source_, AL_BUFFER, 0);
  free_buffers_.assign(buffers_.begin(), buffers_.end());
  queued_frames_.clear();
  stream_.reset();
  state_ = State::kIdle;
}

void Voice::refill(Clock::time_point now) {
  if (state_ != State::kPlaying) return;
  // The state is read before the queue changes: a source seen stopped has played every buffer
  // it holds, and one restarted must not play its played buffers again.
  ALint source_state = AL_PLAYING;
  alGetSourcei(source_, AL_SOURCE_STATE, &source_state);
  unqueue_played();
  queue_decoded();
  // Stopped with nothing left to queue is the sound's end. Stopped with frames queued means that
  // the refill came too late: the gap is counted and the source restarted on the new buffers.
  if (source_state != AL_STOPPED) return;
  if (queued_frames_.empty()) {
    note_end(now);
  } else {
    ++starvations_;
    alSourcePlay(source_);
  }
}

void Voice::set_gain(double gain) {
  alSourcef(source_, AL_GAIN, static_cast<ALfloat>(std::max(0.0, gain)));
}

bool Voice::is_live(Clock::time_point now) {
  // Until the whole file is decoded, a stopped source may just have starved, which is left to
  // refill() to sort out.
  if (state_ == State::kPlaying && decoded_all_) {
    ALint source_state = AL_PLAYING;
    alGetSourcei(source_, AL_SOURCE_STATE, &source_state);
    if (source_state == AL_STOPPED) note_end(now);
  }
  if (state_ == State::kLeavingOutput && now >= leaves_output_at_) state_ = State::kIdle;
  return state_ != State::kIdle;
}

std::optional<std::int64_t> Voice::mixed_frames(Clock::time_point now) const {
  if (state_ == State::kIdle) return std::nullopt;
  const double rate = static_cast<double>(rate_hz_);
  if (state_ == State::kLeavingOutput) {
    // Past the end the position runs on by the clock, up to the moment the sound leaves the
    // output: 48,000 frames played and 5 ms gone by give about 48,240.
    const double since_s =
        std::chrono::duration<double>(std::min(now, leaves_output_at_) - ended_at_).count();
    return played_frames_ + static_cast<std::int64_t>(std::max(0.0, since_s) * rate);
  }
  // OpenAL's offset counts from the head of the queue, including played buffers not yet taken
  // back. With 8,000 frames in buffers already taken back and an offset of 500, the position is
  // 8,500.
  const std::int64_t queued =
      std::accumulate(queued_frames_.begin(), queued_frames_.end(), std::int64_t{0});
  ALint source_state = AL_PLAYING;
  alGetSourcei(source_, AL_SOURCE_STATE, &source_state);
  std::int64_t offset = 0;
  std::int64_t latency_ns = 0;
  if (!device_.sample_offset_latency(source_, offset, latency_ns)) {
    ALint plain_offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &plain_offset);
    offset = plain_offset;
  }
  // A stopped source has mixed all it holds and reports offset 0.
  return played_frames_ + (source_state == AL_STOPPED ? queued : offset);
}

void Voice::unqueue_played() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  // The source returns buffers in the order they were queued, so the front of queued_frames_ is
  // the length of the one just unqueued.
  for (; processed > 0 && !queued_frames_.empty(); --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    played_frames_ += queued_frames_.front();
    queued_frames_.pop_front();
    free_buffers_.push_back(buffer);
  }
}

void Voice::queue_decoded() {
  while (stream_ != nullptr && !free_buffers_.empty()) {
    const int channels = stream_->channels();
    const int frames =
        stream_->read({pcm_.data(), static_cast<std::size_t>(kBufferFrames * channels)});
    // A file that ends exactly on a buffer's edge gives a read of 0 frames, and the buffer stays
    // free.
    if (frames > 0) {
      const ALuint buffer = free_buffers_.back();
      free_buffers_.pop_back();
      // The size is in bytes: 1,000 stereo frames of 16-bit samples are 4,000.
      alBufferData(
          buffer, format_, pcm_.data(),
          static_cast<ALsizei>(static_cast<std::size_t>(frames * channels) * sizeof(std::int16_t)),
          rate_hz_);
      alSourceQueueBuffers(source_, 1, &buffer);
      queued_frames_.push_back(frames);
    }
    if (frames < kBufferFrames) {
      // The decoder fills a whole buffer unless the file has ended: let it go at once.
      decoded_all_ = true;
      stream_.reset();
    }
  }
}

void Voice::note_end(Clock::time_point now) {
  // Counts the last buffers into played_frames_, from which mixed_frames() goes on. An unknown
  // latency counts as 0, so the next is_live() finds the voice idle.
  unqueue_played();
  const double latency_s = device_.latency_s(source_).value_or(0.0);
  ended_at_ = now;
  leaves_output_at_ =
      now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(latency_s));
  stream_.reset();
  state_ = State::kLeavingOutput;
}

}  // namespace trastes
