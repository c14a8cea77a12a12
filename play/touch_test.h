#pragma once

namespace trastes {

class Context;
class Object;

/// 1 when a touch went down in this frame, on any of the four devices, at a point inside
/// `caller`'s footprint; else 0. Touches held from earlier frames are not seen, and asking
/// consumes nothing: every object that asks in a frame sees the same touches.
int mouse_sprite_check_pressed(const Context& ctx, const Object& caller);

}  // namespace trastes
