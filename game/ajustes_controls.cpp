/*
 * Handlers and drawing for the settings screen's controls, and for the button that leads to that
 * screen. The offset buttons read the current value from ctx.ajustes and write it back through the
 * store's setter, and Desfase reads it afresh at each draw. While calibrating() is true, the
 * offset controls and Calibrar neither act nor draw.
 */
#include "game/ajustes_controls.h"

#include "common/screen_names.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "game/calibracion.h"
#include "platform/renderer.h"
#include "store/ajustes_store.h"

namespace trastes {

// to_string already writes the minus of a negative value, so a sign is added to positive values
// alone.
std::string desfase_text(int desfase_ms) {
  return (desfase_ms > 0 ? "+" : "") + std::to_string(desfase_ms) + " ms";
}

void BotonAjustes::on_press(Context& ctx) { ctx.rt.goto_screen(kSettingsScreen.name); }

void MenosDesfase::on_press(Context& ctx) {
  if (calibrating(ctx)) return;
  ctx.ajustes.set_desfase_ms(ctx.ajustes.ajustes().desfase_ms - kDesfaseStepMs);
}

void MenosDesfase::on_draw(Context& ctx) {
  if (calibrating(ctx)) return;
  draw_box(ctx);
  draw_label(ctx, 38, 14, "-");
}

void MasDesfase::on_press(Context& ctx) {
  if (calibrating(ctx)) return;
  ctx.ajustes.set_desfase_ms(ctx.ajustes.ajustes().desfase_ms + kDesfaseStepMs);
}

void MasDesfase::on_draw(Context& ctx) {
  if (calibrating(ctx)) return;
  draw_box(ctx);
  draw_label(ctx, 32, 14, "+");
}

void Desfase::on_draw(Context& ctx) {
  if (calibrating(ctx)) return;
  const std::string value = desfase_text(ctx.ajustes.ajustes().desfase_ms);
  ctx.draw.set_colour(kWhite);
  ctx.draw.set_font("font0");
  ctx.draw.draw_text(x - 110, y - 120, "Desfase");
  // About 30 units a character: the value stays centred between the two buttons.
  ctx.draw.draw_text(x - 15 * static_cast<double>(value.size()), y - 30, value);
}

void Calibrar::on_press(Context& ctx) {
  // The position must be the origin: Calibracion's footprint runs from 0 to the plane's full size,
  // so another position would shift its touch area.
  if (!calibrating(ctx)) ctx.rt.create<Calibracion>(0, 0);
}

void Calibrar::on_draw(Context& ctx) {
  if (calibrating(ctx)) return;
  draw_box(ctx);
  draw_label(ctx, 45, 18, "Calibrar");
}

ReducirDestellos::ReducirDestellos()
    : AjustesSwitch({"Reducir", "destellos"}, &Ajustes::reducir_destellos,
                    &AjustesStore::set_reducir_destellos) {}

Fluido::Fluido() : AjustesSwitch({"Fluido"}, &Ajustes::fluido, &AjustesStore::set_fluido) {}

}  // namespace trastes
