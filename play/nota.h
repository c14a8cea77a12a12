#pragma once

#include <string_view>

#include "common/series_name.h"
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
  /// Between frames a note slides on as its step would move it over that time.
  GlideRate glide_rate(const Context& ctx) const override;
  std::span<const TypeId> contact_types() const override;

  int activo = 1;      ///< 1 while the note is judged, 0 once missed
  int entro = 0;       ///< 1 once it has overlapped its target
  int salio = 0;       ///< 1 once it has left the target after overlapping it
  int acierto = 1;     ///< 0 in every frame it overlaps its target without being hit
  int presionado = 0;  ///< 1 once hit (a hit also removes the note)

 private:
  void hit(Context& ctx);
  /// The note left its target untouched: it is judged no more, and the guitar falls silent. Out
  /// of the step, which every note far from its target runs in every frame and keeps short.
  void miss(Context& ctx);
  const Lane& lane_;
};

/// The note of lane `Number`; the lanes' notes are Nota, Nota2 and Nota3.
template <int Number>
class NoteOfLane final : public LaneNote {
  static constexpr SeriesName kSeries{"Nota", Number};

 public:
  static constexpr TypeId kType = type_id(lane(Number).note);
  static constexpr std::string_view kName = kSeries.view();
  NoteOfLane() : LaneNote(lane(Number)) {}
};

using Nota = NoteOfLane<1>;
using Nota2 = NoteOfLane<2>;
using Nota3 = NoteOfLane<3>;

}  // namespace trastes
