#pragma once

#include <string_view>

#include "common/series_name.h"
#include "engine/object.h"
#include "play/lanes.h"

namespace trastes {

/// A lane's hit target on the hit line: a plate that shows whether a touch holds it, and after a
/// hit in its lane a ring that widens for a few frames.
class HitTarget : public Object {
 public:
  explicit HitTarget(const Lane& lane);

  void on_create(Context& ctx) override;
  void on_step(Context& ctx) override;
  void on_end_step(Context& ctx) override;
  void on_press(Context& ctx) override;
  void on_release(Context& ctx) override;
  void on_draw(Context& ctx) override;

  int presionado = 0;  ///< 1 while the plate shows as pressed
  int conteo = 0;      ///< frames counted since the target first saw its lane's effect flag
  double tamano = 45;  ///< the ring's half-size in scene units

 private:
  const Lane& lane_;
};

/// The target of lane `Number`; the lanes' targets are Cilindro, Cilindro2 and Cilindro3.
template <int Number>
class TargetOfLane final : public HitTarget {
  static constexpr SeriesName kSeries{"Cilindro", Number};

 public:
  static constexpr TypeId kType = type_id(lane(Number).target);
  static constexpr std::string_view kName = kSeries.view();
  TargetOfLane() : HitTarget(lane(Number)) {}
};

using Cilindro = TargetOfLane<1>;
using Cilindro2 = TargetOfLane<2>;
using Cilindro3 = TargetOfLane<3>;

}  // namespace trastes
