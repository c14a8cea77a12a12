/*
 * Runs the game one frame at a time over objects that objects_ owns, while the per-type and
 * per-phase lists hold plain pointers to the same objects. Types are registered first, start()
 * then enters a screen, and each run_frame() takes the touches through begin step, timers, input,
 * step, motion, contacts, end step and drawing. A handler that asks for another screen only leaves
 * a request; the loops settle it between two handlers, and the frame's remaining phases up to
 * drawing are dropped. Removed objects stay in the lists, marked and skipped, until sweep() frees
 * them at the end of the frame.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/context.h"
#include "platform/renderer.h"

namespace trastes {
namespace {

bool any_touch_activity(const TouchRecord& touches) {
  for (int d = 0; d < kTouchDevices; ++d) {
    const DeviceTouch& t = touches.device(d);
    if (t.down || t.went_down || t.went_up) return true;
  }
  return false;
}

}  // namespace

// The current screen is read as screens_[current_] without a check, so the list must not be empty.
Runtime::Runtime(std::vector<ScreenDef> screens) : screens_(std::move(screens)) {
  if (screens_.empty()) throw std::invalid_argument("the game needs at least one screen");
}

Runtime::~Runtime() = default;

void Runtime::register_type(TypeId type, std::string name, Factory factory, HandlerSet handlers) {
  // Ids are never reused, so the next one tells whether any object was ever created.
  if (next_id_ != 1) {
    throw std::logic_error("object type " + name + " added after the first object was created");
  }
  if (type < 0) throw std::invalid_argument("object type " + name + " has a negative number");
  const auto index = static_cast<std::size_t>(type);
  // The type's number is its index: adding type 5 first makes six entries, and 0 to 4 stay without
  // a factory until they are added.
  if (types_.size() <= index) types_.resize(index + 1);
  RegisteredType& entry = types_[index];
  if (entry.factory) {
    throw std::logic_error("object types " + entry.name + " and " + name + " share number " +
                           std::to_string(type));
  }
  entry.name = std::move(name);
  entry.factory = std::move(factory);
  entry.handlers = handlers;
}

Runtime::RegisteredType& Runtime::added_type(TypeId type) {
  if (!find_type(type)) {
    throw std::logic_error("object type " + std::to_string(type) + " was never added");
  }
  return types_[static_cast<std::size_t>(type)];
}

const std::string& Runtime::type_name(TypeId type) const {
  // The name is returned by reference, so the fallback has to outlive the call.
  static const std::string kUnknown = "?";
  const RegisteredType* entry = find_type(type);
  return entry ? entry->name : kUnknown;
}

void Runtime::start(std::string_view screen) {
  const auto index = index_of(screen);
  if (!index) throw std::invalid_argument("no screen named " + std::string(screen));
  started_ = true;
  enter(*index);
  // Entering may already have run handlers and left a screen again; what that removed is freed
  // before the first frame.
  sweep();
}

Object& Runtime::create(TypeId type, double x, double y) {
  const RegisteredType& entry = added_type(type);
  return adopt(entry.factory(), type, entry.handlers, x, y);
}

// Puts the object in all its lists before on_create runs, so objects created from that handler get
// higher ids and stand behind it. Ids and list positions therefore both follow creation order. A
// pass already under way does not reach the newcomer, because each_object() fixed its count
// beforehand.
Object& Runtime::adopt(std::unique_ptr<Object> object, TypeId type, HandlerSet handlers, double x,
                       double y) {
  RegisteredType& entry = added_type(type);
  Object& o = *object;
  o.type_ = type;
  o.id_ = next_id_++;
  o.x = x;
  o.y = y;
  objects_.push_back(std::move(object));
  entry.instances.push_back(&o);
  if (handlers.begin_step) begin_steppers_.push_back(&o);
  if (handlers.step) steppers_.push_back(&o);
  if (handlers.end_step) end_steppers_.push_back(&o);
  if (handlers.draw) drawers_.push_back(&o);
  if (handlers.input) touchables_.push_back(&o);
  hand_out(entry);  // to whoever created it
  o.on_create(*context_);
  // Asked only after on_create, so the answer may depend on what that handler set up.
  register_contacts(o);
  return o;
}

void Runtime::register_contacts(Object& object) {
  // This is a span: what contact_types() returned must stay in place as long as the object may be
  // tested for contact.
  object.contacts_ = object.contact_types();
  if (object.contacts_.empty()) return;
  types_[static_cast<std::size_t>(object.type_)].listens = true;
  for (TypeId type : object.contacts_) {
    if (!find_type(type)) continue;
    std::vector<TypeId>& listeners = types_[static_cast<std::size_t>(type)].listened_by;
    // Tested before the push below, so a type enters listened_types_ once. If two objects of type
    // 3 listen to type 7, the first adds 7 here and 3 to its listeners; the second adds nothing.
    if (listeners.empty()) listened_types_.push_back(type);
    if (std::find(listeners.begin(), listeners.end(), object.type_) == listeners.end()) {
      listeners.push_back(object.type_);
    }
  }
}

void Runtime::forget_handed_out() {
  for (RegisteredType& type : types_) type.handed_out = false;
  any_handed_out_ = all_handed_out_ = false;
}

void Runtime::remove_all(TypeId type) {
  for (Object* o : instances_of(type)) remove(*o);
}

std::size_t Runtime::live_count(TypeId type) const {
  const auto& list = instances_of(type);
  // The list's size would be too high: removed objects stay in it until the next sweep.
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const Object* o) { return !o->removed(); }));
}

std::size_t Runtime::live_count() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->removed(); }));
}

std::optional<std::size_t> Runtime::index_of(std::string_view name) const {
  for (std::size_t i = 0; i < screens_.size(); ++i) {
    if (screens_[i].name == name) return i;
  }
  return std::nullopt;
}

const std::string& Runtime::screen() const { return screens_[current_].name; }

void Runtime::goto_screen(std::string_view name) {
  if (leaving_) return;
  const auto index = index_of(name);
  if (!index) throw std::logic_error("no screen named " + std::string(name));
  // Only noted here; a later request made before this one is settled replaces it.
  requested_ = *index;
}

void Runtime::goto_next() {
  if (leaving_ || !screens_[current_].in_order) return;
  for (std::size_t i = current_ + 1; i < screens_.size(); ++i) {
    if (screens_[i].in_order) {
      requested_ = i;
      return;
    }
  }
}

void Runtime::goto_previous() {
  if (leaving_ || !screens_[current_].in_order) return;
  // Tests before it decrements, so the unsigned index stops cleanly at 0: from screen 2 it tries
  // 1, then 0. With no earlier screen in order, nothing is requested.
  for (std::size_t i = current_; i-- > 0;) {
    if (screens_[i].in_order) {
      requested_ = i;
      return;
    }
  }
}

template <class Objects, class Handler>
bool Runtime::each_object(const Objects& objects, Handler handler) {
  // Handlers may create objects and so make the list grow and move; the loop goes by index and
  // stops at the count it began with.
  const std::size_t count = objects.size();
  for (std::size_t i = 0; i < count; ++i) {
    Object& o = *objects[i];
    if (o.removed_) continue;
    handler(o);
    // False tells the caller that the screen changed or the game ended, so the rest of its work
    // belongs to objects that are gone.
    if (pending() && settle_requests()) return false;
  }
  return true;
}

bool Runtime::settle_requests() {
  // Ending the game wins over a screen change asked for at the same time.
  if (end_requested_ && !ended_) {
    end_requested_ = false;
    requested_.reset();
    leaving_ = true;
    for (auto& o : objects_) {
      if (!o->removed_) o->on_screen_end(*context_);
    }
    leaving_ = false;
    ended_ = true;
    return true;
  }
  if (!requested_) return ended_;
  const std::size_t target = *requested_;
  requested_.reset();
  // The screen's objects end with it; requests they make while it ends are dropped.
  leaving_ = true;
  // An object created by a screen-end handler gets no screen-end call of its own, but is removed
  // with the others below.
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!objects_[i]->removed_) objects_[i]->on_screen_end(*context_);
  }
  // Only marked, not destroyed: a loop further up the call stack may still be walking these lists.
  for (auto& o : objects_) o->removed_ = true;
  removals_ = true;
  leaving_ = false;
  requested_.reset();
  end_requested_ = false;
  enter(target);
  return true;
}

void Runtime::enter(std::size_t screen) {
  current_ = screen;
  frame_rate_ = screens_[screen].frame_rate;
  // Reset before the screen's own enter function runs, so that whatever background it sets is
  // kept.
  background_ = kBlack;
  background_image_.reset();
  screens_[screen].enter(*context_);
  if (screen_hook_) screen_hook_(screens_[screen].name);
  // A screen-start handler that asks for another screen leaves this one at once.
  each_object(objects_, [this](Object& o) { o.on_screen_start(*context_); });
}

FrameOutcome Runtime::run_frame(const InputFrame& input, std::int64_t elapsed_us) {
  if (!started_) throw std::logic_error("run_frame before start");
  if (ended_) return FrameOutcome::kGameEnded;
  ++frame_;
  elapsed_us_ = elapsed_us;
  touches_.begin_frame();
  for (const TouchChange& change : input.touches) {
    touches_.apply(change, [this](double x, double y) {
      return mapping_ ? mapping_(x, y) : Point{x, y};
    });
  }

  // The first phase that returns false stops the chain. If a step handler changes screen, the new
  // screen is still drawn in this frame, but gets its first step in the next.
  const bool completed =
      each_object(begin_steppers_, [this](Object& o) { o.on_begin_step(*context_); }) &&
      each_object(objects_, [this](Object& o) { run_timers(o); }) && input_phase(input.back_key) &&
      each_object(steppers_, [this](Object& o) { o.on_step(*context_); });
  if (completed) {
    motion_phase();
    if (contact_phase()) {
      each_object(end_steppers_, [this](Object& o) { o.on_end_step(*context_); });
    }
  }
  if (!ended_) draw_phase();
  sweep();
  return ended_ ? FrameOutcome::kGameEnded : FrameOutcome::kRunning;
}

void Runtime::motion_phase() {
  // Each object moves by itself alone, so type by type is as good an order as any; the
  // listeners' footprints are taken in the same pass, for the contact phase that follows.
  for (RegisteredType& type : types_) {
    // These are moved by the footprints' own pass, so the loop below must not move them a second
    // time.
    if (type.listens) {
      type.footprints.move_and_refresh(type.instances);
      continue;
    }
    for (Object* o : type.instances) {
      if (!o->removed_) o->y += o->vertical_speed;
    }
  }
}

void Runtime::run_timers(Object& o) {
  // Most objects have no timer set: the sign bits of all their timers, and'ed together, pass
  // over them in one test.
  int none_set = -1;
  // Four timers at -1 give -1, so the object is passed over; -1, 5, -1, -1 gives 5, which is not
  // negative, and the loop runs.
  for (const int timer : o.timers) none_set &= timer;
  if (none_set < 0) return;
  for (int t = 0; t < kTimerCount; ++t) {
    int& timer = o.timers[static_cast<std::size_t>(t)];
    if (timer < 0 || o.removed_) continue;
    // A timer set to 3 goes to 2, then 1, and fires on the third pass. It is cleared before the
    // handler runs, so the handler can set it again.
    if (--timer == 0) {
      timer = -1;
      o.on_timer(*context_, t);
    }
  }
}

bool Runtime::input_phase(bool back_key) {
  // The back key has no position, so it reaches every touchable object, with or without a
  // footprint.
  if (back_key && !each_object(touchables_, [this](Object& o) { o.on_back_key(*context_); })) {
    return false;
  }
  if (!any_touch_activity(touches_)) return true;

  // Press, then release, then held, each over the objects whose footprint holds the point.
  const auto over = [this](auto wanted, auto point_of, auto handler) {
    return each_object(touchables_, [&](Object& o) {
      if (!o.footprint) return;
      const Box box = world_box(o);
      // Each device is judged by itself: two fingers on one object call its handler twice, unless
      // the first call removes it.
      for (int d = 0; d < kTouchDevices && !o.removed_; ++d) {
        const DeviceTouch& t = touches_.device(d);
        if (wanted(t) && contains(box, point_of(t))) {
          handler(o);
          // Back to each_object(), which settles the request before any other device or object is
          // served.
          if (requested_ || end_requested_) return;
        }
      }
    });
  };
  // A touch that went down in this frame counts as held in it even if it was already lifted:
  // a quick tap on a phone is shorter than a frame, and it must still work a held control.
  return over([](const DeviceTouch& t) { return t.went_down; },
              [](const DeviceTouch& t) { return t.press_position; },
              [this](Object& o) { o.on_press(*context_); }) &&
         over([](const DeviceTouch& t) { return t.went_up; },
              [](const DeviceTouch& t) { return t.lift_position; },
              [this](Object& o) { o.on_release(*context_); }) &&
         over([](const DeviceTouch& t) { return t.down || t.went_down; },
              [](const DeviceTouch& t) { return t.position; },
              [this](Object& o) { o.on_held(*context_); });
}

void Runtime::draw_phase() {
  Renderer& draw = context_->draw;
  draw.begin_frame(background_);
  if (background_image_) draw.draw_background_image(*background_image_);
  const std::size_t count = drawers_.size();
  // Not done through each_object(): a request made by one drawer waits until the others have
  // drawn, so the screen is not swapped halfway through the list.
  for (std::size_t i = 0; i < count; ++i) {
    Object& o = *drawers_[i];
    if (o.removed_ || !o.visible) continue;
    // Tagged as it is drawn, so that a picture between frames slides the list, not the object.
    draw.set_glide(o.glide_rate(*context_));
    o.on_draw(*context_);
  }
  // Back to no glide, so that nothing drawn later carries the last object's rate.
  draw.set_glide({});
  // A request made while drawing takes effect before the next frame.
  if (pending()) settle_requests();
  draw.end_frame();
}

void Runtime::sweep() {
  if (!removals_) return;
  removals_ = false;
  const auto gone = [](const Object* o) { return o->removed(); };
  // The plain pointers go first, since the test reads the object itself; objects_ comes last
  // because erasing there destroys it.
  for (RegisteredType& type : types_) {
    std::erase_if(type.instances, gone);
    type.footprints.forget_removed();
  }
  for (auto* phase : {&begin_steppers_, &steppers_, &end_steppers_, &drawers_, &touchables_}) {
    std::erase_if(*phase, gone);
  }
  std::erase_if(objects_, [](const auto& o) { return o->removed(); });
}

}  // namespace trastes
