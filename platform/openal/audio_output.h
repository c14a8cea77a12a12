#pragma once

namespace trastes {

/// Where the mix goes: the sound card, nowhere in real time, or into memory on request.
enum class AudioOutput { kDevice, kNull, kLoopback };

}  // namespace trastes
