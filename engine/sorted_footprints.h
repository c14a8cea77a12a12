#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"

namespace trastes {

/// The footprints of one type's objects, kept sorted by their top edge, so that the objects
/// near a box are found without testing every one: a note far up the neck is never tested
/// against what it is nowhere near. The order is that of the last refresh, so the owner refreshes
/// whenever the objects may have moved since, except for the objects it marks as judged live.
class SortedFootprints {
 public:
  /// Takes the objects' places from `objects` (one type's instances, in creation order) as they
  /// are now: removed objects leave, new ones join, and the order by top edge is restored.
  /// Objects that kept their order since the last refresh cost one pass.
  void refresh(std::span<Object* const> objects) { take_places(objects, false); }
  /// Moves every live one of `objects` down the plane by its vertical speed, the engine's motion,
  /// and refreshes with their new places, in the one pass over them that each needs anyway.
  void move_and_refresh(std::span<Object* const> objects) { take_places(objects, true); }
  /// From now until the next refresh, `object` (one already taken in) is found wherever it is.
  void judge_live(Object& object);
  /// Lets go of the removed objects, before they are destroyed.
  void forget_removed();

  /// Calls `visit(object)` for every live object whose footprint overlaps `box`, in no set order.
  template <class Visit>
  void for_each_overlapping(const Box& box, Visit visit) const {
    // Every entry before the first whose reach passes the box's top ends above the box.
    const auto from = std::partition_point(entries_.begin(), entries_.end(),
                                           [&](const Entry& e) { return e.reach <= box.top; });
    for (auto e = from; e != entries_.end() && e->top < box.bottom; ++e) {
      if (!judged_live(*e->object)) visit_if_over(*e->object, box, visit);
    }
    for (Object* object : live_) visit_if_over(*object, box, visit);
  }

 private:
  struct Entry {
    double top;      ///< the top edge at the last refresh; infinite for an object without one
    double reach;    ///< at least as far down as the bottom edges of this entry and those before
    Object* object;  ///< never null
  };

  template <class Visit>
  static void visit_if_over(Object& object, const Box& box, Visit& visit) {
    if (!object.removed() && object.footprint && overlaps(box, world_box(object))) visit(object);
  }
  bool judged_live(const Object& object) const {
    return std::find(live_.begin(), live_.end(), &object) != live_.end();
  }
  /// refresh(), moving each live object first when `move` says so.
  void take_places(std::span<Object* const> objects, bool move);
  /// Sorts entries_ by top edge; its first `kept` entries are in the order of the last refresh.
  void restore_order(std::size_t kept);

  std::vector<Entry> entries_;  ///< by top edge
  std::vector<Object*> live_;   ///< found wherever they are until the next refresh
  ObjectId newest_ = 0;         ///< id of the newest object ever taken in
};

}  // namespace trastes
