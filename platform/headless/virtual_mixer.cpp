#include "platform/headless/virtual_mixer.h"

#include <algorithm>

namespace trastes {

void VirtualMixer::play(int sound, int /*priority*/) {
  playing_.push_back({sound, now_us_ + lengths_(sound)});
}

bool VirtualMixer::is_playing(int sound) {
  std::erase_if(playing_, [this](const Instance& i) { return now_us_ >= i.ends_us; });
  return std::any_of(playing_.begin(), playing_.end(),
                     [sound](const Instance& i) { return i.sound == sound; });
}

double VirtualMixer::gain(int sound) const {
  const auto it = gains_.find(sound);
  return it == gains_.end() ? 1.0 : it->second;
}

}  // namespace trastes
