#include "game/autoplay.h"

#include <algorithm>

#include "common/lane_layout.h"
#include "common/ticks.h"
#include "game/game.h"
#include "play/lanes.h"
#include "play/nota.h"

namespace trastes {

std::vector<Point> autoplay_points(const Game& game, std::int64_t elapsed_us) {
  const Runtime& rt = game.runtime();
  const Globals& g = game.globals();
  // The camera's own count of ticks, so the predicted place is exact.
  const double frame_delta = ticks_in(g.desired_fps, elapsed_us);
  std::vector<Point> points;
  for (int lane_number = 1; lane_number <= 3; ++lane_number) {
    const Lane& l = lane(lane_number);
    for (const Object* o : rt.instances(type_id(l.note))) {
      const auto& note = static_cast<const LaneNote&>(*o);
      if (note.removed() || note.activo == 0) continue;
      const double next_y = note.y + g.velocidad * frame_delta;
      Box box = world_box(note);
      box.top += next_y - note.y;
      box.bottom += next_y - note.y;
      const auto over_target = [&](const Object* t) {
        return !t->removed() && t->footprint && overlaps(box, world_box(*t));
      };
      const auto& targets = rt.instances(type_id(l.target));
      if (!std::any_of(targets.begin(), targets.end(), over_target)) continue;
      const Point p{note.x, next_y};
      const bool known = std::any_of(points.begin(), points.end(),
                                     [&](const Point& q) { return q.x == p.x && q.y == p.y; });
      if (!known && points.size() < static_cast<std::size_t>(kTouchDevices)) points.push_back(p);
    }
  }
  return points;
}

}  // namespace trastes
