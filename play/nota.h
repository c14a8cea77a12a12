#pragma once

#include "engine/object.h"
#include "play/lanes.h"

namespace trastes {

/// A note sliding down its lane. It moves by the real time of each frame and judges itself
/// against its lane's target: a touch that goes down on it while it overlaps the target hits it;
/// leaving the target untouched is a miss, which silences the guitar track.
class LaneNote : public Object {
 public:
  explicit LaneNote(const Lane& lane);

  void on_step(Context& ctx) override;
  void on_contact(Context& ctx, TypeId other) override;
  void on_draw(Context& ctx) override;
  std::span<const TypeId> contact_types() const override;

  int activo = 1;      ///< 1 while the note is judged, 0 once missed
  int entro = 0;       ///< 1 once it has overlapped its target
  int salio = 0;       ///< 1 once it has left the target after overlapping it
  int acierto = 1;     ///< 0 in every frame it overlaps its target without being hit
  int presionado = 0;  ///< 1 once hit (a hit also removes the note)

 private:
  void hit(Context& ctx);
  const Lane& lane_;
};

/// The notes of lanes 1, 2 and 3.
class Nota final : public LaneNote {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Nota);
  Nota() : LaneNote(kLane1) {}
};
class Nota2 final : public LaneNote {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Nota2);
  Nota2() : LaneNote(kLane2) {}
};
class Nota3 final : public LaneNote {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Nota3);
  Nota3() : LaneNote(kLane3) {}
};

}  // namespace trastes
