// The contact phase: every listener whose footprint overlaps one of an object it listens to runs
// its contact handler, in creation order, exactly as if every listener were tested against every
// object of its types in turn. The listeners' sorted footprints find the few that overlap
// anything, so those far from everything cost nothing.
#include <algorithm>

#include "engine/runtime.h"

namespace trastes {
namespace {

// Heap order: the listener created first comes out first.
bool created_later(const Object* a, const Object* b) { return a->id() > b->id(); }

bool listens_to(std::span<const TypeId> contacts, TypeId type) {
  return std::find(contacts.begin(), contacts.end(), type) != contacts.end();
}

}  // namespace

bool Runtime::contact_phase() {
  turns_.heap.clear();
  turns_.done = 0;
  turns_.first_new = next_id_;
  // The listeners' footprints were taken by the motion that came just before.
  forget_handed_out();
  for (TypeId type : listened_types_) {
    for (const Object* object : instances_of(type)) queue_listeners_over(*object);
  }
  while (!turns_.heap.empty()) {
    std::pop_heap(turns_.heap.begin(), turns_.heap.end(), created_later);
    Object& listener = *turns_.heap.back();
    turns_.heap.pop_back();
    if (listener.id_ <= turns_.done || listener.removed_) continue;
    turns_.done = listener.id_;
    // Its own handlers may move it: from now on it is judged where it stands.
    types_[static_cast<std::size_t>(listener.type_)].footprints.judge_live(listener);
    const bool ran = contact_turn(listener);
    if (pending()) {
      settle_requests();
      return false;
    }
    if (ran) queue_after_turn(listener);
  }
  return true;
}

bool Runtime::contact_turn(Object& listener) {
  if (!listener.footprint) return false;
  bool ran = false;
  for (TypeId type : listener.contacts_) {
    const auto& others = instances_of(type);
    const std::size_t count = others.size();
    for (std::size_t i = 0; i < count && !listener.removed_; ++i) {
      Object& other = *others[i];
      if (&other == &listener || other.removed_ || !other.footprint) continue;
      if (!overlaps(world_box(listener), world_box(other))) continue;
      listener.on_contact(*context_, type);
      ran = true;
      if (pending()) return ran;
    }
    if (listener.removed_) return ran;
  }
  return ran;
}

void Runtime::queue_turn(Object& listener) {
  if (listener.id_ <= turns_.done || listener.id_ >= turns_.first_new || listener.removed_) return;
  turns_.heap.push_back(&listener);
  std::push_heap(turns_.heap.begin(), turns_.heap.end(), created_later);
}

void Runtime::queue_listeners_over(const Object& object) {
  if (object.removed_ || !object.footprint) return;
  const Box box = world_box(object);
  for (TypeId listener_type : types_[static_cast<std::size_t>(object.type_)].listened_by) {
    types_[static_cast<std::size_t>(listener_type)].footprints.for_each_overlapping(
        box, [&](Object& listener) {
          if (&listener != &object && listens_to(listener.contacts_, object.type_)) {
            queue_turn(listener);
          }
        });
  }
}

void Runtime::queue_after_turn(Object& listener) {
  if (!any_handed_out_) {
    queue_listeners_over(listener);
    return;
  }
  const auto handed_out = [this](const RegisteredType& type) {
    return (type.handed_out || all_handed_out_) && (type.listens || !type.listened_by.empty());
  };
  // The objects the handlers were given (or created) may have moved, as the listener may have.
  // Their footprints are taken again first, so that the queries below see them where they are.
  for (RegisteredType& type : types_) {
    if (handed_out(type) && type.listens) type.footprints.refresh(type.instances);
  }
  queue_listeners_over(listener);
  for (RegisteredType& type : types_) {
    if (!handed_out(type)) continue;
    for (Object* object : type.instances) {
      // A listener among them takes its turn anyway: the turn judges it exactly.
      if (!object->contacts_.empty()) queue_turn(*object);
      queue_listeners_over(*object);
    }
  }
  forget_handed_out();
}

}  // namespace trastes
