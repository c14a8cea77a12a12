/*
 * Forwards first and logs after, so an event means that the backend's call returned.
 */
#include "engine/logged_audio.h"

namespace trastes {

void LoggedAudio::play(int sound, int priority) {
  // The priority reaches the backend but is left out of the event.
  backend_.play(sound, priority);
  if (events_.enabled())
    events_.emit(events_.begin("sound").field("op", "play").field("sound", sound));
}

void LoggedAudio::set_gain(int sound, double gain) {
  // Repeated gains are logged each time, even when unchanged.
  backend_.set_gain(sound, gain);
  if (events_.enabled()) {
    events_.emit(
        events_.begin("sound").field("op", "gain").field("sound", sound).field("gain", gain));
  }
}

void LoggedAudio::stop_all() {
  backend_.stop_all();
  if (events_.enabled()) events_.emit(events_.begin("sound").field("op", "stop_all"));
}

}  // namespace trastes
