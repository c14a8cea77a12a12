#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/colour.h"
#include "platform/renderer.h"

namespace trastes {

class Context;

/// Identifies an object type; the game numbers its types.
using TypeId = int;

/// Identifies one object for as long as the game runs; ids are never reused.
using ObjectId = std::uint64_t;

/// An axis-aligned box given by its edges relative to an object's position.
struct Footprint {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

/// A square footprint of side `size` centred on the object.
constexpr Footprint centred_square(double size) {
  return {-size / 2, -size / 2, size / 2, size / 2};
}

/// Number of timers every object has.
inline constexpr int kTimerCount = 4;

/// Something that stands on a screen and answers the engine's events. Handlers do nothing unless
/// a type overrides them. Objects never keep pointers to one another: they ask the runtime.
class Object {
 public:
  virtual ~Object() = default;

  virtual void on_create(Context&) {}
  virtual void on_begin_step(Context&) {}
  virtual void on_step(Context&) {}
  /// Runs after the frame's steps and contacts, before it draws: what the frame's drawing shows
  /// of the game is settled here, never while drawing.
  virtual void on_end_step(Context&) {}
  virtual void on_draw(Context&) {}
  virtual void on_timer(Context&, int /*timer*/) {}
  virtual void on_screen_start(Context&) {}
  virtual void on_screen_end(Context&) {}
  /// Runs in every frame in which this object's footprint overlaps one of a type it listens to.
  virtual void on_contact(Context&, TypeId /*other*/) {}
  virtual void on_press(Context&) {}
  virtual void on_release(Context&) {}
  virtual void on_held(Context&) {}
  virtual void on_back_key(Context&) {}

  /// How what this object draws slides down the plane in a picture between frames: by default
  /// its share of the engine's motion. It only reads the game.
  virtual GlideRate glide_rate(const Context&) const { return {0, vertical_speed}; }

  /// The types whose overlap raises on_contact for this object; asked once, when the object has
  /// been created.
  virtual std::span<const TypeId> contact_types() const { return {}; }

  TypeId type() const { return type_; }
  ObjectId id() const { return id_; }
  bool removed() const { return removed_; }

  // The fields that every phase of every frame reads come first, close together, so that a pass
  // over the objects loads as little of each as it can.
 private:
  friend class Runtime;
  TypeId type_ = -1;
  bool removed_ = false;

 public:
  bool visible = true;  ///< an invisible object runs every handler but draw
  std::array<int, kTimerCount> timers{-1, -1, -1, -1};  ///< frames left; -1 when not set
  double x = 0;                                         ///< position in the screen's plane
  double y = 0;
  double x_scale = 1;                  ///< -1 mirrors the image and the footprint left to right
  double vertical_speed = 0;           ///< units moved down the plane by the engine every frame
  std::optional<Footprint> footprint;  ///< no footprint: never touched, never in contact
  int image = -1;                      ///< image asset drawn by draw_own_image; -1 for none
  Rgb tint = kWhite;                   ///< colour the own image is multiplied by

 private:
  ObjectId id_ = 0;
  std::span<const TypeId> contacts_;  ///< contact_types(), as answered at creation
};

}  // namespace trastes
