#pragma once

#include <future>

namespace trastes {

/// How start-up work that may run side by side (decoding images) is launched: on threads where
/// the platform has them. The browser build has no threads, and a thread it cannot start ends
/// the page, so there each piece runs when its result is asked for.
inline constexpr std::launch kSideBySide =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::launch::deferred;
#else
    std::launch::async | std::launch::deferred;
#endif

}  // namespace trastes
