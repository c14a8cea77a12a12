/*
 * Empties the runtime and fills it again with the game screen's objects. Start3d comes last, and
 * its own creation step adds the rails, lane lines, neck and bars on top of these.
 */
#include "play/room0.h"

#include <memory>

#include "common/lane_layout.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "play/camara.h"
#include "play/cilindro.h"
#include "play/lighting.h"
#include "play/scene_markers.h"
#include "play/scenery.h"
#include "play/start3d.h"

namespace trastes {

void room0(Context& ctx) {
  Runtime& rt = ctx.rt;
  for (const auto& o : rt.objects()) rt.remove(*o);
  rt.create<Fondo_Colores>(528, 48);
  rt.create<Camara>(240, 864);
  rt.create<luz>(240, 384);
  rt.create<luz>(-48, 384);
  rt.create<luz>(528, 48);
  rt.create<luz>(0, 240);
  rt.create<luz>(240, 720);
  rt.create<Eliminar>(240, 912);
  // The targets come before any note, so each target's step runs before its lane's notes'.
  rt.create<Cilindro>(kLaneX[0], kHitLineY);
  rt.create<luz>(240, 720);
  rt.create<Fondo_Imagen>(240, -384);
  // The targets take their x from kLaneX, the table load_chart also uses, so a note runs straight
  // onto its target.
  rt.create<Cilindro2>(kLaneX[1], kHitLineY);
  rt.create<Cilindro3>(kLaneX[2], kHitLineY);
  rt.create<Panel>(240, -384);
  rt.create<mouse>(0, 0);
  rt.create<Start3d>(0, 0);
}

}  // namespace trastes
