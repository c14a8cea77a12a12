#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/openal/audio_output.h"

namespace trastes {

class SilentOutput;

/// An OpenAL device with its 48 kHz context made current; one at a time in a process.
class AlDevice final {
 public:
  /// The rate of the context and of every sound, in samples a second.
  static constexpr int kRateHz = 48000;

  /// Whether a sound card's device, just opened at two periods, runs dry at them.
  using DryTest = std::function<bool(ALCdevice*)>;
  /// The DryTest of the game: a few periods of mixing, the device's clock read against the
  /// wall clock on either side (ran_dry); a device that tells no clock holds. It blocks for
  /// those periods, about 23 ms.
  static bool runs_dry(ALCdevice* device);

  /// Opens `output`, OpenAL Soft's mixing in short periods (ShortMixingPeriod): a sound card's
  /// device at two periods, reopened at three where `dry_test` says it runs dry at two;
  /// `loopback_channels` (1 or 2) is the layout that render() writes.
  AlDevice(AudioOutput output, int loopback_channels, DryTest dry_test = runs_dry);
  /// Destroys the context and closes the device.
  ~AlDevice();
  AlDevice(const AlDevice&) = delete;
  AlDevice& operator=(const AlDevice&) = delete;

  /// True when nothing is heard: the null output, asked for or fallen back to.
  bool is_silent() const { return silent_ != nullptr; }
  /// The periods asked of the sound card's device; 0 where the game mixes on its own (the
  /// loopback output, the silent one).
  int periods() const { return periods_; }
  /// The channels of each frame that render() writes.
  int loopback_channels() const { return channels_; }

  /// Mixes the next samples.size() / loopback_channels() frames into `samples` (kLoopback only).
  void render(std::span<float> samples);

  /// Pauses or resumes all mixing (a game sent to the background); the loopback output, which
  /// mixes only when asked to, has nothing to pause.
  void set_paused(bool paused);

  /// Offset of `source` in samples and the output latency in nanoseconds, when OpenAL tells them.
  bool sample_offset_latency(ALuint source, std::int64_t& offset_samples,
                             std::int64_t& latency_ns) const;
  /// The output latency in seconds, measured on `source`, when OpenAL reports it.
  std::optional<double> latency_s(ALuint source) const;

 private:
  void open(int loopback_channels);
  void close();
  void open_loopback(int channels);
  bool open_default();
  bool open_device(const char* name);
  void open_silent();
  void make_current(const ALCint* attributes);

  AudioOutput output_;
  DryTest dry_test_;
  int periods_ = 0;
  int channels_ = 0;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  LPALCRENDERSAMPLESSOFT render_samples_ = nullptr;
  LPALGETSOURCEI64VSOFT get_source_i64_ = nullptr;
  std::unique_ptr<SilentOutput> silent_;
};

}  // namespace trastes
