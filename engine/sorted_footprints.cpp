#include "engine/sorted_footprints.h"

#include <cmath>
#include <limits>

namespace trastes {
namespace {

constexpr double kFarAway = std::numeric_limits<double>::infinity();

// Where an object's footprint starts and ends down the plane. One without a footprint, or
// without a top edge to sort by, sits after every other and reaches nowhere.
struct Span {
  double top;
  double bottom;
};

Span span_of(const Object& object) {
  if (!object.footprint) return {kFarAway, -kFarAway};
  const Span span{object.y + object.footprint->top, object.y + object.footprint->bottom};
  if (std::isnan(span.top)) return {kFarAway, -kFarAway};
  return span;
}

}  // namespace

void SortedFootprints::take_places(std::span<Object* const> objects, bool move) {
  live_.clear();
  // One pass takes the places again, drops the removed objects and, while the order holds (as it
  // does unless objects overtook one another), works out the reach as well.
  bool in_order = true;
  double reach = -kFarAway;
  double previous_top = -kFarAway;
  std::size_t kept = 0;
  for (const Entry& e : entries_) {
    Object* object = e.object;
    if (object->removed()) continue;
    if (move) object->y += object->vertical_speed;
    const Span span = span_of(*object);
    if (span.top < previous_top) in_order = false;
    previous_top = span.top;
    reach = std::max(reach, span.bottom);
    entries_[kept++] = {span.top, reach, object};
  }
  entries_.resize(kept);
  // The instances are in creation order, so the ones not yet taken in are at the end.
  const auto unseen = std::partition_point(objects.begin(), objects.end(),
                                           [this](const Object* o) { return o->id() <= newest_; });
  for (auto o = unseen; o != objects.end(); ++o) {
    if ((*o)->removed()) continue;
    if (move) (*o)->y += (*o)->vertical_speed;
    entries_.push_back({span_of(**o).top, 0, *o});
  }
  if (!objects.empty()) newest_ = std::max(newest_, objects.back()->id());
  if (in_order && entries_.size() == kept) return;
  restore_order(kept);
  reach = -kFarAway;
  for (Entry& e : entries_) {
    reach = std::max(reach, span_of(*e.object).bottom);
    e.reach = reach;
  }
}

void SortedFootprints::restore_order(std::size_t kept) {
  const auto by_top = [](const Entry& a, const Entry& b) { return a.top < b.top; };
  const auto old_end = entries_.begin() + static_cast<std::ptrdiff_t>(kept);
  // Objects mostly keep their order from one refresh to the next, so an insertion sort moves
  // few; past a budget of moves (the objects were shuffled) a full sort takes over instead of
  // the insertion sort's quadratic worst case.
  std::size_t moves_left = kept;
  for (auto i = entries_.begin(); i != old_end && moves_left > 0; ++i) {
    if (i == entries_.begin() || !by_top(*i, *(i - 1))) continue;
    const Entry e = *i;
    auto j = i;
    for (; j != entries_.begin() && by_top(e, *(j - 1)) && moves_left > 0; --j, --moves_left) {
      *j = *(j - 1);
    }
    *j = e;
  }
  if (moves_left == 0) std::sort(entries_.begin(), old_end, by_top);
  if (old_end == entries_.end()) return;
  std::sort(old_end, entries_.end(), by_top);
  std::inplace_merge(entries_.begin(), old_end, entries_.end(), by_top);
}

void SortedFootprints::judge_live(Object& object) {
  if (!judged_live(object)) live_.push_back(&object);
}

void SortedFootprints::forget_removed() {
  std::erase_if(entries_, [](const Entry& e) { return e.object->removed(); });
  std::erase_if(live_, [](const Object* o) { return o->removed(); });
}

}  // namespace trastes
