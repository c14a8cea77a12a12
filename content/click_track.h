#pragma once

#include <vector>

namespace trastes {

/// The calibration's click track at the tracks' rate, mono: a short woodblock-like click on
/// every beat of common/click_track.h, each starting on its beat's very sample, the first beat of
/// each bar a little higher.
std::vector<float> render_click_track();

}  // namespace trastes
