/*
 * Checks and opens the sound files, then plays them on a fixed set of voices over one output. A
 * play opens a stream, picks a voice and hands the stream over; after that, refills keep the
 * voice's buffers full, from a thread, from pump() or from render(). mutex_ guards the device, the
 * voices and the stop flag, since the refill thread shares them with the callers. The helpers that
 * take no lock themselves, open_locked(), refill_all() and voice_for(), need it held already.
 * Voices exist only once the output is open, so loops over them do nothing before that.
 */
#include "platform/openal/openal_audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/openal/al_device.h"
#include "platform/openal/voice.h"
#include "platform/openal/vorbis_stream.h"

namespace trastes {
namespace {

// The refill thread's period: a small part of the ~170 ms each voice keeps queued.
constexpr auto kRefillPeriod = std::chrono::milliseconds(10);
// render() mixes this many frames between refills, well under what a voice keeps queued. OpenAL
// ramps a changed gain over the next mix, so this also bounds that ramp (about 5 ms).
constexpr std::size_t kRenderSliceFrames = 256;

}  // namespace

OpenAlAudio::SoundFiles OpenAlAudio::sound_files(const std::filesystem::path& sounds_dir,
                                                 std::span<const int> sounds) {
  SoundFiles files;
  // Only names are built here, and no file is touched. A number listed twice keeps one entry.
  for (const int sound : sounds)
    files.emplace(sound, sounds_dir / (std::to_string(sound) + ".ogg"));
  return files;
}

std::optional<std::string> OpenAlAudio::format_problem(const std::filesystem::path& file,
                                                       const VorbisStream& stream) {
  if (stream.channels() != 1 && stream.channels() != 2) {
    return "sound file " + file.string() + " has " + std::to_string(stream.channels()) +
           " channels, not 1 or 2";
  }
  if (stream.rate_hz() != AlDevice::kRateHz) {
    return "sound file " + file.string() + " is at " + std::to_string(stream.rate_hz()) +
           " Hz, not " + std::to_string(AlDevice::kRateHz);
  }
  return std::nullopt;
}

namespace {

OpenAlAudio::SoundFiles checked_sounds(const std::filesystem::path& sounds_dir,
                                       std::span<const int> sounds) {
  OpenAlAudio::SoundFiles files = OpenAlAudio::sound_files(sounds_dir, sounds);
  // The map runs in ascending order, so the lowest bad number is the one reported. Opening the
  // stream throws by itself for a file that cannot be read, and each stream closes before the next
  // opens.
  for (const auto& [sound, file] : files) {
    if (auto problem = OpenAlAudio::format_problem(file, VorbisStream(file))) {
      throw std::runtime_error(*problem);
    }
  }
  return files;
}

}  // namespace

OpenAlAudio::OpenAlAudio(std::filesystem::path sounds_dir, Output output,
                         std::span<const int> sounds, int loopback_channels, Refills refills)
    : OpenAlAudio(checked_sounds(sounds_dir, sounds), output, loopback_channels, refills) {}

OpenAlAudio::OpenAlAudio(SoundFiles files, Output output, int loopback_channels, Refills refills)
    : files_(std::move(files)),
      output_(output),
      loopback_channels_(loopback_channels),
      refills_mode_(refills) {}

void OpenAlAudio::open() {
  std::lock_guard lock(mutex_);
  open_locked();
}

void OpenAlAudio::open_locked() {
  // A failed device open throws before device_ is set, so a later call tries again.
  if (device_) return;
  device_ = std::make_unique<AlDevice>(output_, loopback_channels_);
  for (int i = 0; i < kVoices; ++i) voices_.push_back(std::make_unique<Voice>(*device_));
  // Started last, with mutex_ still held by the caller: the thread's first step is to take that
  // lock, so it waits until the voices are all there.
  if (refills_mode_ == Refills::kThread) refills_ = std::thread([this] { run_refills(); });
}

// merge keeps the file already held for a number in both maps. play() reads files_ before it takes
// mutex_, so the two calls must not overlap.
void OpenAlAudio::add_sounds(SoundFiles files) { files_.merge(std::move(files)); }

OpenAlAudio::~OpenAlAudio() {
  {
    // Setting the flag under the lock keeps the thread from missing the wake-up between its check
    // and its wait. The lock is let go before the join, because the thread needs it to leave its
    // wait.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (refills_.joinable()) refills_.join();
  // The voices go first: each holds a reference to the device and deletes its source on it.
  voices_.clear();
  device_.reset();
}

void OpenAlAudio::play(int sound, int priority) {
  const auto file = files_.find(sound);
  if (file == files_.end()) {
    throw std::out_of_range("sound " + std::to_string(sound) + " was not loaded");
  }
  // Opening reads only headers (the file's, and its pages' for its length); the voice decodes its
  // first buffers, the refill thread the rest as it plays.
  auto stream = std::make_unique<VorbisStream>(file->second);
  // The stream was opened before the lock, so reading the disk does not hold up refills, and a
  // file that fails to open disturbs no voice.
  std::lock_guard lock(mutex_);
  open_locked();
  Voice* voice = voice_for(priority);
  // With no voice to be had, the sound is dropped silently and uses up no serial.
  if (voice != nullptr) voice->start(sound, priority, next_serial_++, std::move(stream));
}

void OpenAlAudio::set_gain(int sound, double gain) {
  std::lock_guard lock(mutex_);
  const auto now = Voice::Clock::now();
  // Every live instance of the sound changes; with none live the gain is not kept for later.
  for (const auto& voice : voices_) {
    if (voice->is_live(now) && voice->sound() == sound) voice->set_gain(gain);
  }
}

bool OpenAlAudio::is_playing(int sound) {
  std::lock_guard lock(mutex_);
  const auto now = Voice::Clock::now();
  return std::any_of(voices_.begin(), voices_.end(), [&](const auto& voice) {
    return voice->is_live(now) && voice->sound() == sound;
  });
}

void OpenAlAudio::stop_all() {
  std::lock_guard lock(mutex_);
  for (const auto& voice : voices_) voice->stop();
}

std::optional<std::int64_t> OpenAlAudio::playback_position_us(int sound) {
  std::lock_guard lock(mutex_);
  const auto now = Voice::Clock::now();
  const Voice* latest = nullptr;
  // The same sound may play on several voices; the highest serial is the latest start.
  for (const auto& voice : voices_) {
    if (voice->is_live(now) && voice->sound() == sound &&
        (latest == nullptr || voice->serial() > latest->serial())) {
      latest = voice.get();
    }
  }
  if (latest == nullptr) return std::nullopt;
  const std::optional<std::int64_t> frames = latest->mixed_frames(now);
  if (!frames) return std::nullopt;
  // Multiplying first keeps the fraction: 72,000 frames at 48,000 Hz give 1,500,000 µs.
  return *frames * 1'000'000 / latest->rate_hz();
}

std::optional<double> OpenAlAudio::output_latency_s() {
  std::optional<double> reported;
  {
    std::lock_guard lock(mutex_);
    // Nothing is heard before the output opens: the clock asks at every frame, and must not open
    // it before the first menu shows.
    if (device_) reported = device_->latency_s(voices_.front()->source());
  }
  // Called with mutex_ released, so a slow reader does not block the refills.
  if (!reported && latency_reader_) reported = latency_reader_();
  return reported;
}

std::int64_t OpenAlAudio::output_latency_us() {
  return std::llround(output_latency_s().value_or(0.0) * 1e6);
}

bool OpenAlAudio::is_silent() {
  std::lock_guard lock(mutex_);
  open_locked();
  return device_->is_silent();
}

void OpenAlAudio::set_paused(bool paused) {
  std::lock_guard lock(mutex_);
  // An output not open yet plays nothing to pause.
  if (device_) device_->set_paused(paused);
}

void OpenAlAudio::render(std::span<float> samples) {
  std::lock_guard lock(mutex_);
  open_locked();
  const auto channels = static_cast<std::size_t>(device_->loopback_channels());
  while (!samples.empty()) {
    refill_all();
    // Counted in samples, not frames: 1,000 stereo frames are 2,000 samples, mixed as 512, 512,
    // 512 and 464, with a refill before each slice.
    const std::size_t count = std::min(samples.size(), kRenderSliceFrames * channels);
    device_->render(samples.first(count));
    samples = samples.subspan(count);
  }
}

void OpenAlAudio::pump() {
  std::lock_guard lock(mutex_);
  refill_all();
}

std::int64_t OpenAlAudio::starved_voices() const {
  std::lock_guard lock(mutex_);
  std::int64_t starved = 0;
  for (const auto& voice : voices_) starved += voice->starvations();
  return starved;
}

void OpenAlAudio::refill_all() {
  const auto now = Voice::Clock::now();
  for (const auto& voice : voices_) voice->refill(now);
}

void OpenAlAudio::run_refills() {
  // The wait gives up mutex_ while it sleeps and holds it again on return, so each refill runs
  // under the lock.
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kRefillPeriod, [this] { return stopping_; })) refill_all();
}

Voice* OpenAlAudio::voice_for(int priority) {
  const auto now = Voice::Clock::now();
  Voice* yielding = nullptr;
  for (const auto& voice : voices_) {
    if (!voice->is_live(now)) return voice.get();
    // The lowest priority yields, the oldest of equals first.
    if (yielding == nullptr || voice->priority() < yielding->priority() ||
        (voice->priority() == yielding->priority() && voice->serial() < yielding->serial())) {
      yielding = voice.get();
    }
  }
  // An equal priority is enough to take over. With every voice live and the lowest priority 1, on
  // serials 4 and 9, a request at 1 gets serial 4's voice and a request at 0 gets null.
  return yielding != nullptr && yielding->priority() <= priority ? yielding : nullptr;
}

}  // namespace trastes
