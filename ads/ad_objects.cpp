#include "ads/ad_objects.h"

#include "common/settings.h"
#include "engine/context.h"
#include "platform/ad_sdk.h"

namespace trastes {
namespace {

// Centred on the display; not clamped, so a banner wider than the display overhangs both sides.
double centred_x(Context& ctx) { return ctx.display.width_px / 2.0 - ctx.ads.banner_width() / 2.0; }

}  // namespace

void Control_Ini::on_create(Context& ctx) { ctx.ads.initialise(ctx.settings.ad_init_unit_id); }

void Cargar_Inter::on_create(Context& ctx) { ctx.ads.load_interstitial(); }

void Crear_Inter::on_create(Context& ctx) { ctx.ads.show_interstitial(); }

void Agregar_Banner::on_create(Context& ctx) {
  posx = centred_x(ctx);
  ctx.ads.add_banner(ctx.settings.ad_banner_unit_id, kBannerSize, posx, 0);
}

void Agregar_Banner::on_step(Context& ctx) {
  posx = centred_x(ctx);
  ctx.ads.move_banner(posx, 0);
}

}  // namespace trastes
