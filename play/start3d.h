#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// The song run controller: it completes the scene, starts both tracks and loads the chart at
/// song start, sends a fret bar down the neck every 90 frames, ends the run when the backing track
/// has ended, and cleans up when the game screen ends.
class Start3d final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Start3d);
  static constexpr std::string_view kName = "Start3d";
  static constexpr int kFretBarFrames = 90;  ///< frames between two fret bars

  void on_create(Context& ctx) override;
  void on_timer(Context& ctx, int timer) override;
  void on_step(Context& ctx) override;
  void on_screen_end(Context& ctx) override;
  void on_screen_start(Context& ctx) override;
};

}  // namespace trastes
