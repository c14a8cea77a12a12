#pragma once

namespace trastes {

/// Frames per second of a screen that asks for no other rate: every menu, the results, and the
/// game screen until a song sets its own.
inline constexpr int kScreenFrameRate = 30;

}  // namespace trastes
