#pragma once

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
  void on_press(Context& ctx) override;
  void on_release(Context& ctx) override;
  void on_draw(Context& ctx) override;

  int presionado = 0;  ///< 1 while the plate shows as pressed
  int conteo = 0;      ///< frames counted since the target first saw its lane's effect flag
  double tamano = 45;  ///< the ring's half-size in scene units

 private:
  const Lane& lane_;
};

/// The targets of lanes 1, 2 and 3.
class Cilindro final : public HitTarget {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Cilindro);
  Cilindro() : HitTarget(kLane1) {}
};
class Cilindro2 final : public HitTarget {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Cilindro2);
  Cilindro2() : HitTarget(kLane2) {}
};
class Cilindro3 final : public HitTarget {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Cilindro3);
  Cilindro3() : HitTarget(kLane3) {}
};

}  // namespace trastes
