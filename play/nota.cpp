/*
 * Moves a lane's note, judges it against the lane's target and books the result in the globals
 * that the progress bars and the hit effect read. on_step takes a note through entering the target
 * to either hit or miss, while on_contact reveals it at Line2 and removes it at Eliminar.
 */
#include "play/nota.h"

#include <array>

#include "common/globals.h"
#include "engine/context.h"
#include "engine/event_log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "platform/audio.h"
#include "platform/renderer.h"
#include "play/camara.h"
#include "play/touch_test.h"

namespace trastes {
namespace {

constexpr std::array<TypeId, 2> kContacts{type_id(ObjectType::Eliminar),
                                          type_id(ObjectType::Line2)};

void set_guitar_gain(Context& ctx, double gain) {
  if (ctx.g.Guitarras) ctx.audio.set_gain(*ctx.g.Guitarras, gain);
}

}  // namespace

LaneNote::LaneNote(const Lane& lane) : lane_(lane) {
  visible = false;
  footprint = centred_square(kPieceSize);
}

std::span<const TypeId> LaneNote::contact_types() const { return kContacts; }

void LaneNote::on_step(Context& ctx) {
  const Camara* camera = ctx.rt.first<Camara>();
  // With no camera in the scene the notes stand still.
  y += ctx.g.velocidad * (camera ? camera->frame_delta : 0);
  // A missed note has already moved above this return, so it still slides on to Eliminar.
  if (activo == 0) return;

  if (ctx.rt.overlaps_type(*this, type_id(lane_.target))) {
    entro = 1;
    if (mouse_sprite_check_pressed(ctx, *this) == 1) {
      hit(ctx);
      return;
    }
    // Overlapping without a hit arms the miss, which fires in the first step after the overlap
    // ends. A note that jumps over the whole target in one frame keeps acierto at 1 and is not
    // counted as a miss.
    if (presionado == 0) acierto = 0;
    return;
  }
  if (entro == 1) salio = 1;
  if (acierto == 0 && salio == 1) miss(ctx);
}

void LaneNote::miss(Context& ctx) {
  set_guitar_gain(ctx, 0);
  activo = 0;
  if (ctx.events.enabled()) {
    ctx.events.emit(ctx.events.begin("miss").field("lane", lane_.number).field("y", y));
  }
}

void LaneNote::hit(Context& ctx) {
  acierto = 1;
  presionado = 1;
  set_guitar_gain(ctx, 1);
  ctx.g.AvanceAcierto += ctx.g.ValorNota;
  // Avance grows for hit and passed notes alike, AvanceAcierto for hits only.
  ctx.g.Avance += ctx.g.ValorNota;
  ctx.g.ContadorAciertos += 1;
  // The lines below still read this note's lane_ and y, so removal must not destroy the object
  // before the step returns.
  ctx.rt.remove(*this);
  // The note is gone from the game, but the hit still colours the background and starts the
  // lane's ring.
  ctx.g.hue = ctx.random.uniform(1, 255);
  ctx.g.*lane_.effect = 1;
  if (ctx.events.enabled()) {
    ctx.events.emit(ctx.events.begin("hit")
                        .field("lane", lane_.number)
                        .field("y", y)
                        .field("hits", ctx.g.ContadorAciertos));
  }
}

void LaneNote::on_contact(Context& ctx, TypeId other) {
  if (other == type_id(ObjectType::Eliminar)) {
    ctx.g.Avance += ctx.g.ValorNota;
    ctx.rt.remove(*this);
    if (ctx.events.enabled()) {
      ctx.events.emit(ctx.events.begin("passed").field("lane", lane_.number));
    }
  } else if (other == type_id(ObjectType::Line2)) {
    visible = true;
  }
}

GlideRate LaneNote::glide_rate(const Context& ctx) const { return {ctx.g.velocidad, 0}; }

void LaneNote::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.set_alpha_test(true);
  d.transform_reset();
  d.set_colour(lane_.note_colour);
  d.transform_translate(x, y, 0);
  d.draw_cylinder({-45, -45, 0}, {45, 45, 15}, kNoTexture, 1, 1, 24);
  d.transform_reset();
}

}  // namespace trastes
