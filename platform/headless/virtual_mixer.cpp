/*
 * Simulates playback on two clocks, virtual time and sound time; instances start and end by sound
 * time, so a pause delays their ends.
 */
#include "platform/headless/virtual_mixer.h"

#include <algorithm>

namespace trastes {

void VirtualMixer::set_time_us(std::int64_t now_us) {
  // The whole step counts by the pause state at this call, so set the time before changing the
  // pause.
  if (!paused_ && now_us > now_us_) sound_us_ += now_us - now_us_;
  now_us_ = std::max(now_us_, now_us);
}

void VirtualMixer::play(int sound, int /*priority*/) {
  playing_.push_back({sound, sound_us_, sound_us_ + lengths_(sound)});
}

bool VirtualMixer::is_playing(int sound) {
  // An instance from 500 to 700 has ended at 700.
  std::erase_if(playing_, [this](const Instance& i) { return sound_us_ >= i.ends_us; });
  return std::any_of(playing_.begin(), playing_.end(),
                     [sound](const Instance& i) { return i.sound == sound; });
}

std::optional<std::int64_t> VirtualMixer::playback_position_us(int sound) {
  // This also drops ended instances, so the search below finds one.
  if (!is_playing(sound)) return std::nullopt;
  // The latest instance, as a device reports the one it started last.
  const auto latest = std::find_if(playing_.rbegin(), playing_.rend(),
                                   [sound](const Instance& i) { return i.sound == sound; });
  return sound_us_ - latest->start_us;
}

double VirtualMixer::gain(int sound) const {
  const auto it = gains_.find(sound);
  return it == gains_.end() ? 1.0 : it->second;
}

}  // namespace trastes
