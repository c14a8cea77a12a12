#pragma once

namespace trastes {

class Context;

/// Builds the game screen's scene: removes every object present, then creates the sixteen
/// objects of the scene in their order, the song run controller last.
void room0(Context& ctx);

}  // namespace trastes
