#include "platform/openal/al_device.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/openal/output_probe.h"
#include "platform/openal/short_mixing_period.h"
#include "platform/openal/silent_output.h"
#include "platform/quiet_stderr.h"

namespace trastes {
namespace {

// The lookups pass a null device because none is open yet. The caller owns the result, which is
// not null: a failure throws instead.
ALCdevice* open_loopback_device() {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
    throw std::runtime_error("OpenAL has no loopback output (ALC_SOFT_loopback)");
  }
  const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = open != nullptr ? open(nullptr) : nullptr;
  if (device == nullptr) throw std::runtime_error("cannot open an OpenAL loopback output");
  return device;
}

// Periods of mixing the dry test watches (about 23 ms, within one frame of the first menu, which
// opens the output): a device that stalls once in them cannot keep two periods filled.
constexpr int kProbePeriods = 4;

// The name under which the output lists its default device, where it is one of those opened
// with ShortMixingPeriod::kSafePeriods.
std::optional<std::string> safe_device_name() {
  // The short list names only OpenAL Soft itself; the full one names the output's devices.
  const ALCchar* names = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
  // A list of names, each ended by a zero, the list by an empty one.
  for (const ALCchar* name = names; name != nullptr && *name != '\0';
       name += std::strlen(name) + 1) {
    const auto& known = ShortMixingPeriod::kDefaultDeviceNames;
    if (std::find(known.begin(), known.end(), name) != known.end()) return std::string(name);
  }
  return std::nullopt;
}

}  // namespace

bool AlDevice::runs_dry(ALCdevice* device) {
  if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock") == ALC_FALSE) return false;
  const auto get_clock =
      reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  ALCint refresh_hz = 0;
  alcGetIntegerv(device, ALC_REFRESH, 1, &refresh_hz);
  if (get_clock == nullptr || refresh_hz <= 0) return false;
  const std::int64_t period_ns = 1'000'000'000 / refresh_hz;
  const auto read = [&] {
    ALCint64SOFT output_ns = 0;
    get_clock(device, ALC_DEVICE_CLOCK_SOFT, 1, &output_ns);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return std::pair{std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count(),
                     static_cast<std::int64_t>(output_ns)};
  };
  const auto [wall_start, output_start] = read();
  std::this_thread::sleep_for(std::chrono::nanoseconds(kProbePeriods * period_ns));
  const auto [wall_end, output_end] = read();
  return ran_dry({wall_end - wall_start, output_end - output_start}, period_ns);
}

AlDevice::AlDevice(AudioOutput output, int loopback_channels, DryTest dry_test)
    : output_(output), dry_test_(std::move(dry_test)) {
  const ShortMixingPeriod short_period;
  try {
    open(loopback_channels);
  } catch (...) {
    close();
    throw;
  }
  if (alIsExtensionPresent("AL_SOFT_source_latency") == AL_TRUE) {
    get_source_i64_ =
        reinterpret_cast<LPALGETSOURCEI64VSOFT>(alGetProcAddress("alGetSourcei64vSOFT"));
  }
}

AlDevice::~AlDevice() { close(); }

void AlDevice::open(int loopback_channels) {
  switch (output_) {
    case AudioOutput::kLoopback:
      if (loopback_channels != 1 && loopback_channels != 2) {
        throw std::invalid_argument("the loopback output has 1 or 2 channels");
      }
      open_loopback(loopback_channels);
      break;
    case AudioOutput::kNull:
      open_silent();
      break;
    case AudioOutput::kDevice:
      if (!open_default()) {
        periods_ = 0;
        std::cerr << "trastes: no sound device could be opened; the game plays on in silence\n";
        open_silent();
      }
      break;
  }
}

void AlDevice::close() {
  // The silent output's thread mixes from device_, so it is joined before the context and the
  // device go. The context then stops being current before it is destroyed.
  silent_.reset();
  alcMakeContextCurrent(nullptr);
  if (context_ != nullptr) alcDestroyContext(context_);
  if (device_ != nullptr) alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

void AlDevice::open_loopback(int channels) {
  // Stored in device_ at once, so that a throw further down leaves it for the constructor's
  // close().
  device_ = open_loopback_device();
  render_samples_ =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
  const auto is_supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(device_, "alcIsRenderFormatSupportedSOFT"));
  const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
  if (render_samples_ == nullptr || is_supported == nullptr ||
      is_supported(device_, kRateHz, layout, ALC_FLOAT_SOFT) == ALC_FALSE) {
    throw std::runtime_error("the OpenAL loopback output cannot mix 48 kHz float samples");
  }
  channels_ = channels;
  const ALCint attributes[] = {
      ALC_FREQUENCY,  kRateHz, ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT,
      ALC_FLOAT_SOFT, 0};
  make_current(attributes);
}

bool AlDevice::open_default() {
  if (!open_device(nullptr)) return false;
  periods_ = ShortMixingPeriod::kPeriods;
  if (!dry_test_(device_)) return true;
  const std::optional<std::string> name = safe_device_name();
  if (!name) return true;
  close();
  if (open_device(name->c_str())) {
    periods_ = ShortMixingPeriod::kSafePeriods;
    return true;
  }
  return open_device(nullptr);
}

bool AlDevice::open_device(const char* name) {
  {
    // Without a sound card the sound libraries print a screenful; the game's own line says it.
    const QuietStandardError quiet;
    device_ = alcOpenDevice(name);
  }
  if (device_ == nullptr) return false;
  const ALCint attributes[] = {ALC_FREQUENCY, kRateHz, 0};
  context_ = alcCreateContext(device_, attributes);
  if (context_ != nullptr && alcMakeContextCurrent(context_) == ALC_TRUE) return true;
  close();
  return false;
}

void AlDevice::open_silent() {
  // OpenAL Soft keeps the output driver it picked at its first call, so once the default device
  // has failed its null driver can no longer be chosen by name or environment; a loopback device
  // mixed on the wall clock stands in for it, the same on every platform.
  open_loopback(1);
  // The thread mixes as soon as it is built, hence after the context is current. With one channel,
  // block.size() is also the frame count.
  silent_ = std::make_unique<SilentOutput>(
      [this](std::span<float> block) {
        render_samples_(device_, block.data(), static_cast<ALCsizei>(block.size()));
      },
      kRateHz, 1);
}

void AlDevice::make_current(const ALCint* attributes) {
  context_ = alcCreateContext(device_, attributes);
  if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
    throw std::runtime_error("cannot create a 48 kHz OpenAL context");
  }
}

void AlDevice::render(std::span<float> samples) {
  if (output_ != AudioOutput::kLoopback) {
    throw std::logic_error("only the loopback output renders into memory");
  }
  // OpenAL counts frames, not floats: 512 floats in stereo are 256 frames.
  render_samples_(device_, samples.data(),
                  static_cast<ALCsizei>(samples.size() / static_cast<std::size_t>(channels_)));
}

void AlDevice::set_paused(bool paused) {
  // Tested before output_, which still says kDevice after a fallback to silence.
  if (silent_) {
    silent_->set_paused(paused);
    return;
  }
  if (output_ == AudioOutput::kLoopback) return;
  if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") != ALC_TRUE) return;
  using Switch = void(ALC_APIENTRY*)(ALCdevice*);
  const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
  if (auto fn = reinterpret_cast<Switch>(alcGetProcAddress(device_, name))) fn(device_);
}

bool AlDevice::sample_offset_latency(ALuint source, std::int64_t& offset_samples,
                                     std::int64_t& latency_ns) const {
  if (get_source_i64_ == nullptr) return false;
  ALint64SOFT values[2] = {0, 0};
  // One call gives the offset and the latency for the same moment. An offset of 1000.5 samples
  // arrives as 1000.5 × 2^32, and the shift keeps 1000.
  get_source_i64_(source, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
  // The offset is fixed-point 32.32 samples.
  offset_samples = values[0] >> 32;
  latency_ns = values[1];
  return true;
}

std::optional<double> AlDevice::latency_s(ALuint source) const {
  std::int64_t offset = 0;
  std::int64_t latency_ns = 0;
  if (!sample_offset_latency(source, offset, latency_ns)) return std::nullopt;
  return static_cast<double>(latency_ns) * 1e-9;
}

}  // namespace trastes
