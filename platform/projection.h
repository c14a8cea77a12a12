#pragma once

#include <array>
#include <optional>

#include "platform/display.h"
#include "platform/renderer.h"

namespace trastes {

/// Width and height of every screen's plane, in scene units.
inline constexpr double kPlaneWidth = 480;
inline constexpr double kPlaneHeight = 864;

/// The part of the display the plane is shown in: scaled to fit, centred. The display around it
/// is never bare: the game screen's camera shows more of the scene there, the other screens
/// their background.
struct Viewport {
  double x = 0;  ///< left edge in display pixels
  double y = 0;  ///< top edge in display pixels
  double width = 0;
  double height = 0;
};

/// The 3D camera as the game sets it.
struct CameraView {
  Vec3 eye;
  Vec3 target;
  Vec3 up;
  friend bool operator==(const CameraView&, const CameraView&) = default;
};

/// The camera's lens, as the plane's rectangle sees it. Its vertical field of view is wide enough
/// to show the neck from the far progress strip down to the hit line; the clip planes keep the
/// strip and the bars behind it (2 to 3 units apart) distinct in a 24-bit depth buffer.
struct Lens {
  double vertical_fov_deg = 86;
  double near_clip = 350;
  double far_clip = 1500;
};

inline constexpr Lens kGameLens{};

/// Where the plane is shown on a display of `size`.
Viewport letterbox(DisplaySize size);

/// The projection-times-view matrix (column-major) of `camera` over the whole of a display of
/// `size`. The plane's rectangle (letterbox) shows what `lens` sees at the plane's aspect, and the
/// view goes on beyond it to the display's edges: the whole neck's width stays in view on any
/// display, a taller one shows more above and below, a wider one more at the sides.
std::array<float, 16> view_projection(const CameraView& camera, DisplaySize size,
                                      const Lens& lens = kGameLens);

/// The display pixel at which scene point `p` is drawn, or nothing when it lies behind the eye.
std::optional<std::array<double, 2>> project_to_display(const CameraView& camera, Vec3 p,
                                                        DisplaySize size,
                                                        const Lens& lens = kGameLens);

/// The point of the plane z = 0 seen at display pixel (px, py), or nothing when that pixel's
/// ray never meets the plane in front of the eye.
std::optional<std::array<double, 2>> cast_to_plane(const CameraView& camera, double px, double py,
                                                   DisplaySize size, const Lens& lens = kGameLens);

/// The plane point shown at display pixel (px, py) on a flat (2D) screen.
std::array<double, 2> display_to_flat_plane(double px, double py, DisplaySize size);

/// The display pixel at which plane point (x, y) is shown on a flat (2D) screen.
std::array<double, 2> flat_plane_to_display(double x, double y, DisplaySize size);

}  // namespace trastes
