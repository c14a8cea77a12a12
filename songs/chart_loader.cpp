/*
 * Places notes using the velocidad that select_song stored, so selection must come first.
 */
#include "songs/chart_loader.h"

#include "common/globals.h"
#include "common/lane_layout.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "songs/chart.h"

namespace trastes {

void load_chart(Context& ctx, int song) {
  for (const ChartEntry& entry : chart_of(song)) {
    const auto lane = static_cast<std::size_t>(entry.lane - 1);
    // At velocidad 16, tick 100 gives y = -1600.
    ctx.rt.create(type_id(kLaneNote[lane]), kLaneX[lane], -entry.tick * ctx.g.velocidad);
  }
}

}  // namespace trastes
