#pragma once

#include <type_traits>

#include "engine/object.h"

namespace trastes {

/// Which of the phases' handlers an object type overrides. A phase passes over the objects of the
/// types that do not: their handler would do nothing.
struct HandlerSet {
  bool begin_step = false;
  bool step = false;
  bool end_step = false;
  bool draw = false;
  bool input = false;  ///< press, release, held or the back key
};

/// The handlers `T` overrides. One that `T` (or a class between it and Object) does not override
/// is still Object's own, and so has Object's member pointer type.
template <class T>
constexpr HandlerSet handlers_overridden_by() {
  const auto overridden = [](auto own, auto base) {
    return !std::is_same_v<decltype(own), decltype(base)>;
  };
  return {overridden(&T::on_begin_step, &Object::on_begin_step),
          overridden(&T::on_step, &Object::on_step),
          overridden(&T::on_end_step, &Object::on_end_step),
          overridden(&T::on_draw, &Object::on_draw),
          overridden(&T::on_press, &Object::on_press) ||
              overridden(&T::on_release, &Object::on_release) ||
              overridden(&T::on_held, &Object::on_held) ||
              overridden(&T::on_back_key, &Object::on_back_key)};
}

}  // namespace trastes
