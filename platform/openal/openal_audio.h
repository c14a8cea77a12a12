#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/openal/audio_output.h"

namespace trastes {

class AlDevice;
class Voice;
class VorbisStream;

/// The game's audio on OpenAL: sound N is the file N.ogg of a folder, streamed as it plays.
class OpenAlAudio final : public Audio {
 public:
  /// Where the mix goes.
  using Output = AudioOutput;
  /// Sounds that can play at once; past that, the lowest priority yields.
  static constexpr int kVoices = 16;
  /// Who keeps the playing voices' buffers filled.
  enum class Refills {
    kThread,  ///< a thread of the audio's own, every few milliseconds
    kPump,    ///< the owner's frame loop, through pump() (a browser page without threads)
  };

  /// Each sound's file: N.ogg of a folder for sound N.
  using SoundFiles = std::map<int, std::filesystem::path>;
  static SoundFiles sound_files(const std::filesystem::path& sounds_dir,
                                std::span<const int> sounds);
  /// Why the audio cannot play `stream`, opened from `file`, in one sentence that names the
  /// file: it must be mono or stereo at 48 kHz. Nothing when it can.
  static std::optional<std::string> format_problem(const std::filesystem::path& file,
                                                   const VorbisStream& stream);

  /// The audio on `output`, once every one of `sounds` has been found a readable file in
  /// `sounds_dir` that it can play (format_problem); throws std::runtime_error naming the first
  /// that is not. The loopback output renders `loopback_channels` (1 or 2) channels. The output
  /// opens at open(), or at the first call that needs it (a sound played, whether it
  /// is silent, a render), so that a window can show its first frame before a sound server has
  /// answered.
  OpenAlAudio(std::filesystem::path sounds_dir, Output output, std::span<const int> sounds,
              int loopback_channels = 2, Refills refills = Refills::kThread);
  /// The audio on `output` playing `files`, which the caller has checked so.
  OpenAlAudio(SoundFiles files, Output output, int loopback_channels = 2,
              Refills refills = Refills::kThread);
  /// Opens the output where it is not open yet; throws std::runtime_error when it cannot.
  void open();
  /// Stops the refill thread, every sound and the output.
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  /// Takes in `files`, checked as the constructor's: sounds whose files arrived after it (a page
  /// that loads its tracks in stages).
  void add_sounds(SoundFiles files);

  void play(int sound, int priority) override;
  /// Each play() starts its instance at full gain, so a new run starts with its guitar heard.
  void set_gain(int sound, double gain) override;
  bool is_playing(int sound) override;
  void stop_all() override;

  std::optional<std::int64_t> playback_position_us(int sound) override;
  std::int64_t output_latency_us() override;
  /// Seconds from mixing to hearing, when OpenAL reports it (or, where it reports none, the
  /// reader given to read_latency_with); nothing from OpenAL while the output is not open.
  std::optional<double> output_latency_s();
  /// Where the output's latency is known outside OpenAL (a browser's audio context), `reader`
  /// tells it: the output latency when OpenAL reports none.
  void read_latency_with(std::function<std::optional<double>()> reader) {
    latency_reader_ = std::move(reader);
  }
  /// True when nothing is heard: the null output, asked for or fallen back to.
  bool is_silent();

  void set_paused(bool paused) override;

  /// Mixes the next frames into `samples`, interleaved, loopback_channels a frame (kLoopback).
  void render(std::span<float> samples);

  /// Refills every playing voice now; with Refills::kPump, call it at least every frame.
  void pump();

  /// Times a voice ran out of queued buffers before its sound's end (each heard as a gap), since
  /// the audio opened.
  std::int64_t starved_voices() const;

 private:
  // open(), with mutex_ held.
  void open_locked();
  void refill_all();
  void run_refills();
  Voice* voice_for(int priority);

  SoundFiles files_;
  Output output_;
  int loopback_channels_;
  Refills refills_mode_;
  std::unique_ptr<AlDevice> device_;  // and the voices on it, once open
  std::vector<std::unique_ptr<Voice>> voices_;
  std::uint64_t next_serial_ = 0;
  std::function<std::optional<double>()> latency_reader_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread refills_;
};

}  // namespace trastes
