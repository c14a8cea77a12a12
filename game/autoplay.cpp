#include "game/autoplay.h"

#include <algorithm>

#include "common/lane_layout.h"
#include "common/ticks.h"
#include "game/game.h"
#include "play/lanes.h"
#include "play/nota.h"

namespace trastes {

namespace {

/// Where the live targets of a lane lie.
void take_target_boxes(const Runtime& rt, const Lane& l, std::vector<Box>& boxes) {
  for (const Object* t : rt.instances(type_id(l.target))) {
    if (!t->removed() && t->footprint) boxes.push_back(world_box(*t));
  }
}

}  // namespace

std::vector<Point> autoplay_points(const Game& game, std::int64_t elapsed_us) {
  const Runtime& rt = game.runtime();
  const Globals& g = game.globals();
  // The camera's own count of ticks, so the predicted place is exact.
  const double frame_move = g.velocidad * ticks_in(g.desired_fps, elapsed_us);
  std::vector<Point> points;
  std::vector<Box> targets;
  for (int lane_number = 1; lane_number <= 3; ++lane_number) {
    const Lane& l = lane(lane_number);
    targets.clear();
    // Asked for only once a judged note needs them: asking hands them out to game code.
    bool targets_taken = false;
    // Every note of the song waits in its lane from the start, nearly all of them far up the
    // neck: each is first told apart by its span down the plane alone.
    for (const Object* o : rt.instances(type_id(l.note))) {
      const auto& note = static_cast<const LaneNote&>(*o);
      if (note.removed() || note.activo == 0) continue;
      if (!targets_taken) {
        take_target_boxes(rt, l, targets);
        targets_taken = true;
      }
      const double next_y = note.y + frame_move;
      const Footprint& f = *note.footprint;
      // The edges of the note's box once moved: each edge, then the move added to it.
      const double top = note.y + f.top + (next_y - note.y);
      const double bottom = note.y + f.bottom + (next_y - note.y);
      const auto level_with = [&](const Box& t) { return top < t.bottom && t.top < bottom; };
      if (std::none_of(targets.begin(), targets.end(), level_with)) continue;
      Box box = world_box(note);
      box.top = top;
      box.bottom = bottom;
      const auto over = [&](const Box& t) { return overlaps(box, t); };
      if (std::none_of(targets.begin(), targets.end(), over)) continue;
      const Point p{note.x, next_y};
      const bool known = std::any_of(points.begin(), points.end(),
                                     [&](const Point& q) { return q.x == p.x && q.y == p.y; });
      if (!known && points.size() < static_cast<std::size_t>(kTouchDevices)) points.push_back(p);
    }
  }
  return points;
}

}  // namespace trastes
