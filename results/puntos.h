#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// The run's hit count on the results screen, its digits ending at the same place whatever
/// their number: the text starts 35 pixels further left for each digit beyond the first.
class Puntos final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Puntos);
  static constexpr std::string_view kName = "Puntos";
  void on_draw(Context& ctx) override;
};

/// The x at which `Puntos` standing at `x` starts the text of `count`.
double puntos_text_x(double x, double count);

}  // namespace trastes
