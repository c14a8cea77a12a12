#pragma once

#include <string_view>

#include "engine/object.h"

namespace trastes {

class Context;

/// A control of the settings screen drawn from shapes and text rather than art: a dark,
/// see-through box with a white rim, `width` × `height` plane units centred on the object, which
/// answers touches over the whole box.
class DrawnButton : public Object {
 public:
  DrawnButton(double width, double height);

 protected:
  /// Draws the box; `lit` fills it in the colour of a control that is on.
  void draw_box(Context& ctx, bool lit = false) const;
  /// Draws `text` with its top-left corner at (dx, dy) from the box's top-left corner.
  void draw_label(Context& ctx, double dx, double dy, std::string_view text) const;
  /// The top-left corner of the box.
  double left() const;
  double top() const;
};

}  // namespace trastes
