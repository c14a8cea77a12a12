#pragma once

namespace trastes {

class Renderer;

/// Switches the game screen's 3D drawing on: depth-tested 3D, perspective, lighting, smooth
/// shading. Done when a song is chosen or retried, before the game screen is entered.
void switch_3d_mode_on(Renderer& draw);

/// Switches it off again: flat shading, no lighting, no perspective, end of 3D drawing.
void switch_3d_mode_off(Renderer& draw);

}  // namespace trastes
