#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/touch_record.h"
#include "platform/colour.h"
#include "platform/input.h"

namespace trastes {

/// A screen of the game: its name and what entering it does (entry steps, then the creation of
/// its objects).
struct ScreenDef {
  std::string name;
  std::function<void(Context&)> enter;
  int frame_rate = 30;  ///< frames per second from the screen's entry on
};

/// How a frame ended.
enum class FrameOutcome { kRunning, kGameEnded };

/// The engine: it owns the objects of the current screen and runs them frame by frame.
///
/// Within a frame: touches are recorded, then begin-step, timers, the back key and touches over
/// objects, step, the engine's motion, contact, draw. Within a phase objects run in creation order;
/// one created during a phase joins from the next phase. A removed object runs no further handler.
/// A screen request takes effect as soon as the handler that made it returns: no further handler
/// of the old screen runs in that frame, and the frame ends with the new screen's draw.
class Runtime {
 public:
  using Factory = std::function<std::unique_ptr<Object>()>;
  using ScreenHook = std::function<void(const std::string& screen)>;
  /// Maps a display pixel to the current screen's plane.
  using Mapping = std::function<Point(double x_px, double y_px)>;

  /// `screens` in the screen order.
  explicit Runtime(std::vector<ScreenDef> screens);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// Binds the context handed to every handler; must be called before start().
  void attach(Context& context) { context_ = &context; }
  void set_mapping(Mapping mapping) { mapping_ = std::move(mapping); }
  /// Called after a screen's entry, before its objects' screen-start handlers.
  void set_screen_hook(ScreenHook hook) { screen_hook_ = std::move(hook); }

  /// Makes `create(...)` able to build objects of type `T`, under its own number and name
  /// (`T::kType`, `T::kName`). Every type is added before the first object is created.
  template <class T>
  void add() {
    register_type(T::kType, std::string(T::kName), [] { return std::make_unique<T>(); });
  }
  /// The name of `type`; "?" for a number no type was added under.
  const std::string& type_name(TypeId type) const;

  /// Enters the first screen.
  void start(std::string_view screen);
  /// Carries out a screen request made outside any handler (a song chosen on the command line).
  void settle_outside_frame() {
    settle_requests();
    sweep();
  }
  /// Runs one frame standing for `elapsed_us` microseconds since the previous one.
  FrameOutcome run_frame(const InputFrame& input, std::int64_t elapsed_us);

  // Objects.
  /// Creates an object of an added type; its creation handler runs at once.
  Object& create(TypeId type, double x, double y);
  template <class T>
  T& create(double x, double y) {
    return static_cast<T&>(adopt(std::make_unique<T>(), T::kType, x, y));
  }
  void remove(Object& object) { object.removed_ = true; }
  void remove_all(TypeId type);
  /// Objects of `type` in creation order; removed ones included until the end of the frame.
  const std::vector<Object*>& instances(TypeId type) const;
  template <class T>
  T* first() const {
    for (Object* o : instances(T::kType))
      if (!o->removed()) return static_cast<T*>(o);
    return nullptr;
  }
  std::size_t live_count(TypeId type) const;
  std::size_t live_count() const;
  /// True when `object`'s footprint overlaps that of a live object of `type`.
  bool overlaps_type(const Object& object, TypeId type) const;
  /// All objects in creation order (removed ones included until the end of the frame).
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // Screens.
  void goto_screen(std::string_view name);
  void goto_next();
  void goto_previous();
  void end_game() { end_requested_ = true; }
  bool ended() const { return ended_; }
  const std::string& screen() const;
  int frame_rate() const { return frame_rate_; }
  void set_frame_rate(int frames_per_second) { frame_rate_ = frames_per_second; }
  Rgb background() const { return background_; }
  void set_background(Rgb colour) { background_ = colour; }
  /// The screen's background art, an image asset drawn over the background colour before the
  /// objects draw; none again at each screen's entry, as the colour is black again.
  void set_background_image(std::optional<int> image) { background_image_ = image; }

  // Input and time.
  const TouchRecord& touches() const { return touches_; }
  std::int64_t frame_elapsed_us() const { return elapsed_us_; }
  std::int64_t frame() const { return frame_; }
  /// Whether a double tap should reach the game as a second-button click (the default).
  bool double_tap_as_click() const { return double_tap_as_click_; }
  void set_double_tap_as_click(bool on) { double_tap_as_click_ = on; }

 private:
  /// What the runtime keeps of an added type.
  struct RegisteredType {
    std::string name;
    Factory factory;                 ///< empty for a number no type was added under
    std::vector<Object*> instances;  ///< in creation order
  };

  void register_type(TypeId type, std::string name, Factory factory);
  /// The added type numbered `type`, or null.
  const RegisteredType* find_type(TypeId type) const;
  /// The added type numbered `type`; a logic error for any other number.
  RegisteredType& added_type(TypeId type);
  Object& adopt(std::unique_ptr<Object> object, TypeId type, double x, double y);
  /// Runs `handler` on every live object present when the phase began. Returns false when a
  /// screen change or the game's end cut the phase short.
  template <class Handler>
  bool each_object(Handler handler);
  /// Carries out a pending screen request or end of the game; true if there was one.
  bool settle_requests();
  void enter(std::size_t screen);
  bool input_phase(bool back_key);
  bool contact_phase();
  void draw_phase();
  void sweep();
  std::optional<std::size_t> index_of(std::string_view name) const;

  std::vector<ScreenDef> screens_;
  std::size_t current_ = 0;
  bool started_ = false;
  std::optional<std::size_t> requested_;
  bool end_requested_ = false;
  bool ended_ = false;
  bool leaving_ = false;

  std::vector<std::unique_ptr<Object>> objects_;
  // Indexed by type number. Its size is settled before the first object exists, so a handler may
  // hold one type's instances while it creates objects of any type.
  std::vector<RegisteredType> types_;
  ObjectId next_id_ = 1;

  Context* context_ = nullptr;
  Mapping mapping_;
  ScreenHook screen_hook_;
  TouchRecord touches_;
  std::int64_t elapsed_us_ = 0;
  std::int64_t frame_ = 0;
  int frame_rate_ = 30;
  Rgb background_ = kBlack;
  std::optional<int> background_image_;
  bool double_tap_as_click_ = true;
};

}  // namespace trastes
