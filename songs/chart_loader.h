#pragma once

namespace trastes {

class Context;

/// Turns every entry of song `song`'s chart, in chart order, into an invisible note of its lane
/// far up the neck, at y = -tick × velocidad. Creates nothing for a song outside 1 to 10.
void load_chart(Context& ctx, int song);

}  // namespace trastes
