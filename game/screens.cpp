#include "game/screens.h"

#include "ads/ad_objects.h"
#include "common/globals.h"
#include "common/images.h"
#include "common/menu_reset.h"
#include "common/screen_names.h"
#include "engine/context.h"
#include "engine/frame_rate.h"
#include "game/ajustes_controls.h"
#include "game/atras.h"
#include "game/navigation.h"
#include "platform/renderer.h"
#include "play/room0.h"
#include "results/indicador.h"
#include "results/puntos.h"
#include "songs/miniatura.h"

namespace trastes {
namespace {

// Each menu shows five tiles in a column, each with its best-hits bar above it.
constexpr double kTileX = 240;
constexpr double kFirstTileY = 165;
constexpr double kTileSpacing = 160;

// A menu: its tag and resets on entry, its background, the back key, five tiles, an arrow to the
// other menu and the close button.
template <class Arrow, class... Tiles>
void enter_menu(Context& ctx, const ScreenName& screen, ImageAsset background, double arrow_x,
                bool starts_ads) {
  ctx.g.Room = screen.tag;
  menu_reset(ctx.g);
  Runtime& rt = ctx.rt;
  rt.set_background_image(background.number);
  // The ad network starts with the game's first screen, before the banner is added.
  if (starts_ads) rt.create<Control_Ini>(0, 0);
  rt.create<Atras>(0, 0);
  double y = kFirstTileY;
  ((rt.create<Tiles>(kTileX, y), y += kTileSpacing), ...);
  rt.create<Arrow>(arrow_x, kFirstTileY + 2 * kTileSpacing);
  rt.create<Cerrar>(440, 40);
  rt.create<Agregar_Banner>(0, 0);
}

void enter_first_menu(Context& ctx) {
  enter_menu<FlechaDerecha, Miniatura, Miniatura2, Miniatura3, Miniatura4, Miniatura5>(
      ctx, kFirstMenu, kFirstMenuBackground, 425, true);
  // Top left, across from the close button: clear of the banner and of the tiles.
  ctx.rt.create<BotonAjustes>(40, 40);
}

void enter_second_menu(Context& ctx) {
  enter_menu<FlechaIzquierda, Miniatura6, Miniatura7, Miniatura8, Miniatura9, Miniatura10>(
      ctx, kSecondMenu, kSecondMenuBackground, 55, false);
}

void enter_game_screen(Context& ctx) {
  ctx.g.Room = kGameScreen.tag;
  room0(ctx);
  ctx.rt.create<Atras>(0, 0);
  ctx.rt.create<Cargar_Inter>(0, 0);
}

void enter_results(Context& ctx) {
  ctx.draw.set_alpha(1);
  ctx.g.Room = kResultsScreen.tag;
  Runtime& rt = ctx.rt;
  rt.set_background_image(kResultsBackground.number);
  rt.create<Atras>(0, 0);
  // Three digits of 35 pixels, centred.
  rt.create<Puntos>(240 - 52.5, 250);
  rt.create<Indicador>(240, 360);
  rt.create<recargar>(150, 600);
  rt.create<Menu>(330, 600);
  // The interstitial loaded during the song is shown here, never during play.
  rt.create<Crear_Inter>(0, 0);
}

// The settings: the offset with its − and + buttons, the calibration, the two switches and the
// way back, in a column 20 units apart. The first menu's banner stays along the top, so the
// column starts below it. The way back stays while calibrating: it stands below the
// calibration's "Aceptar" and "Cancelar", where the other controls stand aside. Entering the
// screen leaves the song selection as it was.
void enter_settings(Context& ctx) {
  ctx.g.Room = kSettingsScreen.tag;
  Runtime& rt = ctx.rt;
  rt.set_background_image(kSecondMenuBackground.number);
  rt.create<Atras>(0, 0);
  rt.create<Desfase>(240, 200);
  rt.create<MenosDesfase>(70, 200);
  rt.create<MasDesfase>(410, 200);
  rt.create<Calibrar>(240, 320);
  rt.create<ReducirDestellos>(240, 460);
  rt.create<Fluido>(240, 620);
  rt.create<Menu>(240, 770);
}

// A screen and what entering it does.
struct ScreenEntry {
  ScreenName screen;
  void (*enter)(Context&);
  bool in_order = true;
};

// The screens; the arrows walk those in the order, where the first menu comes first.
constexpr ScreenEntry kScreenOrder[] = {
    {kFirstMenu, enter_first_menu},           {kSecondMenu, enter_second_menu},
    {kGameScreen, enter_game_screen},         {kResultsScreen, enter_results},
    {kSettingsScreen, enter_settings, false},
};

}  // namespace

std::vector<ScreenDef> game_screens() {
  std::vector<ScreenDef> screens;
  for (const ScreenEntry& entry : kScreenOrder) {
    screens.push_back(
        {std::string(entry.screen.name), entry.enter, kScreenFrameRate, entry.in_order});
  }
  return screens;
}

std::vector<std::string> screen_names() {
  std::vector<std::string> names;
  for (const ScreenEntry& entry : kScreenOrder) names.emplace_back(entry.screen.name);
  return names;
}

}  // namespace trastes
