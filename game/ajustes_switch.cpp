#include "game/ajustes_switch.h"

#include <utility>

#include "engine/context.h"
#include "game/calibracion.h"
#include "platform/renderer.h"
#include "store/ajustes_store.h"

namespace trastes {
namespace {

// Every switch has the same box, so that they line up in a column.
constexpr double kWidth = 400, kHeight = 140;
// A line of the label; the lines stand centred in the box's height together.
constexpr double kLineHeight = 60;
constexpr double kLabelLeft = 20;
// The track, at the right of the label and centred in the box's height, and its knob.
constexpr double kTrackLeft = 290, kTrackWidth = 90, kTrackHeight = 50;
constexpr double kKnobInset = 5;

}  // namespace

AjustesSwitch::AjustesSwitch(std::vector<std::string_view> label, Setting setting, Save save)
    : DrawnButton(kWidth, kHeight), label_(std::move(label)), setting_(setting), save_(save) {}

void AjustesSwitch::on_press(Context& ctx) {
  if (calibrating(ctx)) return;
  (ctx.ajustes.*save_)(!(ctx.ajustes.ajustes().*setting_));
}

void AjustesSwitch::on_draw(Context& ctx) {
  if (calibrating(ctx)) return;
  const bool on = ctx.ajustes.ajustes().*setting_;
  draw_box(ctx);
  double dy = (kHeight - kLineHeight * static_cast<double>(label_.size())) / 2;
  for (const std::string_view line : label_) {
    draw_label(ctx, kLabelLeft, dy, line);
    dy += kLineHeight;
  }
  Renderer& d = ctx.draw;
  const double tx = left() + kTrackLeft, ty = y - kTrackHeight / 2;
  d.set_colour(on ? Rgb{40, 170, 90} : Rgb{90, 90, 100});
  d.draw_rectangle(tx, ty, tx + kTrackWidth, ty + kTrackHeight, false);
  d.set_colour(kWhite);
  d.draw_rectangle(tx, ty, tx + kTrackWidth, ty + kTrackHeight, true);
  const double kx = on ? tx + kTrackWidth / 2 : tx;
  d.draw_rectangle(kx + kKnobInset, ty + kKnobInset, kx + kTrackWidth / 2 - kKnobInset,
                   ty + kTrackHeight - kKnobInset, false);
}

}  // namespace trastes
