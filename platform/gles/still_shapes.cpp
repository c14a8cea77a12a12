#include "platform/gles/still_shapes.h"

#include <algorithm>
#include <utility>

namespace trastes {

bool drawn_in_depth(const DrawList& list) {
  using Op = DrawCommand::Op;
  bool in_3d = list.start.in_3d;
  bool any = false;
  for (const DrawCommand& c : list.commands) {
    switch (c.op) {
      case Op::kStart3d:
        in_3d = true;
        break;
      case Op::kEnd3d:
        in_3d = false;
        break;
      case Op::kBox:
      case Op::kCylinder:
      case Op::kFloor:
        if (!in_3d) return false;
        any = true;
        break;
      // Drawn over what came before whatever its depth.
      case Op::kText:
      case Op::kRectangle:
      case Op::kImage:
      case Op::kBackgroundImage:
        return false;
      default:
        break;
    }
  }
  return any;
}

StillShapes::Use StillShapes::take(const std::vector<DrawnShape>& shapes,
                                   std::vector<char>& still) {
  still.assign(shapes.size(), 0);
  // Each kept shape is looked for after the last one found, so the layer keeps the list's order.
  std::size_t next = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const auto found =
        std::find(shapes.begin() + static_cast<std::ptrdiff_t>(next), shapes.end(), kept_[i]);
    if (found == shapes.end()) continue;
    next = static_cast<std::size_t>(found - shapes.begin());
    still[next++] = 1;
    if (kept != i) kept_[kept] = std::move(kept_[i]);
    ++kept;
  }
  const bool lost = kept < kept_.size();
  kept_.resize(kept);
  if (kept_.empty()) {
    // A new scene, or one where nothing stood still: what does not move now is tried next time.
    for (const DrawnShape& s : shapes) {
      if (!s.moves()) kept_.push_back(s);
    }
    new_ = true;
    return Use::kNone;
  }
  return std::exchange(new_, false) || lost ? Use::kRedraw : Use::kKeep;
}

}  // namespace trastes
