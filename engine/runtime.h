#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_rate.h"
#include "engine/geometry.h"
#include "engine/handler_set.h"
#include "engine/object.h"
#include "engine/sorted_footprints.h"
#include "engine/touch_record.h"
#include "platform/colour.h"
#include "platform/input.h"

namespace trastes {

/// A screen of the game: its name and what entering it does (entry steps, then the creation of
/// its objects).
struct ScreenDef {
  std::string name;
  std::function<void(Context&)> enter;
  int frame_rate = kScreenFrameRate;  ///< frames per second from the screen's entry on
  bool in_order = true;  ///< whether the screen order (goto_next, goto_previous) walks it
};

/// How a frame ended.
enum class FrameOutcome { kRunning, kGameEnded };

/// The engine: it owns the objects of the current screen and runs them frame by frame.
///
/// Within a frame: touches are recorded, then begin-step, timers, the back key and touches over
/// objects, step, the engine's motion, contact, end-step, draw. The draw handlers only describe
/// the frame: they write its draw list and change nothing of the game. Within a phase objects run
/// in creation order; one created during a phase joins from the next phase. A removed object runs
/// no further handler. A screen request takes effect as soon as the handler that made it returns:
/// no further handler of the old screen runs in that frame, and the frame ends with the new
/// screen's draw.
///
/// The contact phase finds the listeners in contact through their footprints sorted by top edge,
/// taken as the engine's motion moves them, just before. Only contact handlers run in it, and
/// objects never keep pointers to one another: a handler can move its own object, and others only
/// once it has them from create(), instances(), first() or objects(), which the phase watches for.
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
    register_type(
        T::kType, std::string(T::kName), [] { return std::make_unique<T>(); },
        handlers_overridden_by<T>());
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
    return static_cast<T&>(
        adopt(std::make_unique<T>(), T::kType, handlers_overridden_by<T>(), x, y));
  }
  void remove(Object& object) {
    object.removed_ = true;
    removals_ = true;
  }
  void remove_all(TypeId type);
  /// Objects of `type` in creation order; removed ones included until the end of the frame.
  /// Defined here, as game code asks for them in every step of every note.
  const std::vector<Object*>& instances(TypeId type) const {
    const RegisteredType* entry = find_type(type);
    if (!entry) return kNoObjects;
    hand_out(*entry);
    return entry->instances;
  }
  template <class T>
  T* first() const {
    for (Object* o : instances(T::kType))
      if (!o->removed()) return static_cast<T*>(o);
    return nullptr;
  }
  std::size_t live_count(TypeId type) const;
  std::size_t live_count() const;
  /// True when `object`'s footprint overlaps that of a live object of `type`. Defined here, as
  /// every note asks it about its lane's target in every step.
  bool overlaps_type(const Object& object, TypeId type) const {
    if (!object.footprint) return false;
    // Down the plane first: that needs no mirroring, and it is where a note far up the neck
    // parts from its lane's target.
    const double top = object.y + object.footprint->top;
    const double bottom = object.y + object.footprint->bottom;
    for (const Object* other : instances_of(type)) {
      if (other == &object || other->removed() || !other->footprint) continue;
      if (top < other->y + other->footprint->bottom && other->y + other->footprint->top < bottom &&
          overlaps(world_box(object), world_box(*other))) {
        return true;
      }
    }
    return false;
  }
  /// All objects in creation order (removed ones included until the end of the frame).
  const std::vector<std::unique_ptr<Object>>& objects() const {
    any_handed_out_ = all_handed_out_ = true;
    return objects_;
  }

  // Screens.
  void goto_screen(std::string_view name);
  /// The next (previous) screen in the screen order, which leaves out the screens not in it;
  /// from a screen not in the order, nothing.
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
    Factory factory;                  ///< empty for a number no type was added under
    HandlerSet handlers;              ///< those the factory's objects override
    std::vector<Object*> instances;   ///< in creation order
    std::vector<TypeId> listened_by;  ///< types with an object that listens for this one's contacts
    bool listens = false;             ///< whether an object of this type listens for contacts
    SortedFootprints footprints;      ///< of the instances, kept for listening types only
    mutable bool handed_out = false;  ///< instances given to game code (see any_handed_out_)
  };

  /// What instances() gives for a number no type was added under.
  inline static const std::vector<Object*> kNoObjects;

  void register_type(TypeId type, std::string name, Factory factory, HandlerSet handlers);
  /// The added type numbered `type`, or null.
  const RegisteredType* find_type(TypeId type) const {
    const auto index = static_cast<std::size_t>(type);  // a negative number wraps past them all
    if (index >= types_.size() || !types_[index].factory) return nullptr;
    return &types_[index];
  }
  /// The added type numbered `type`; a logic error for any other number.
  RegisteredType& added_type(TypeId type);
  Object& adopt(std::unique_ptr<Object> object, TypeId type, HandlerSet handlers, double x,
                double y);
  /// Asks `object` which types it listens to and notes it in the types concerned.
  void register_contacts(Object& object);
  /// Objects of `type` (none for a number never added), not counted as handed out.
  const std::vector<Object*>& instances_of(TypeId type) const {
    const RegisteredType* entry = find_type(type);
    return entry ? entry->instances : kNoObjects;
  }
  /// Notes that game code was given `type`'s objects, and so may move them.
  void hand_out(const RegisteredType& type) const {
    type.handed_out = true;
    any_handed_out_ = true;
  }
  void forget_handed_out();
  bool pending() const { return requested_ || end_requested_; }
  /// Runs `handler` on every live one of `objects` (in creation order) present when the phase
  /// began. Returns false when a screen change or the game's end cut the phase short.
  template <class Objects, class Handler>
  bool each_object(const Objects& objects, Handler handler);
  /// Carries out a pending screen request or end of the game; true if there was one.
  bool settle_requests();
  void enter(std::size_t screen);
  /// The engine's motion: every live object moves down the plane by its vertical speed.
  void motion_phase();
  /// Counts down `object`'s timers, running the handler of each that runs out.
  void run_timers(Object& object);
  bool input_phase(bool back_key);
  /// Runs right after the motion, which takes the listeners' footprints for it.
  bool contact_phase();
  /// One listener's turn in the contact phase, the same as when every listener took one: each
  /// of its types in order, each object of the type in creation order, judged where they stand.
  /// Returns whether a contact handler ran.
  bool contact_turn(Object& listener);
  /// Queues `listener` for a turn, unless it has had one or joined during the phase.
  void queue_turn(Object& listener);
  /// Queues every listener to `object`'s type whose footprint overlaps `object`'s.
  void queue_listeners_over(const Object& object);
  /// After a listener's contact handlers: queues whoever they may have brought into contact, by
  /// moving the listener or the objects they were given.
  void queue_after_turn(Object& listener);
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
  // The objects whose types override a phase's handlers, in creation order: the phase runs only
  // these, as the others' handlers would do nothing.
  std::vector<Object*> begin_steppers_;
  std::vector<Object*> steppers_;
  std::vector<Object*> end_steppers_;
  std::vector<Object*> drawers_;
  std::vector<Object*> touchables_;
  // Indexed by type number. Its size is settled before the first object exists, so a handler may
  // hold one type's instances while it creates objects of any type.
  std::vector<RegisteredType> types_;
  ObjectId next_id_ = 1;
  bool removals_ = false;               ///< an object was removed since the last sweep
  std::vector<TypeId> listened_types_;  ///< types some object listens to, in order of first use
  // Whether game code was given objects (by create(), instances(), first(); each type says if
  // its were) since the contact phase last looked, and whether it was given all (by objects()).
  mutable bool any_handed_out_ = false;
  mutable bool all_handed_out_ = false;

  /// The listeners that have a turn to come in the contact phase.
  struct ContactTurns {
    std::vector<Object*> heap;  ///< smallest id on top
    ObjectId done = 0;          ///< listeners up to this id have had their turn
    ObjectId first_new = 0;     ///< objects from this id on were created during the phase
  };
  ContactTurns turns_;

  Context* context_ = nullptr;
  Mapping mapping_;
  ScreenHook screen_hook_;
  TouchRecord touches_;
  std::int64_t elapsed_us_ = 0;
  std::int64_t frame_ = 0;
  int frame_rate_ = kScreenFrameRate;
  Rgb background_ = kBlack;
  std::optional<int> background_image_;
  bool double_tap_as_click_ = true;
};

}  // namespace trastes
