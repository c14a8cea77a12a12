#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/input.h"

namespace trastes {

/// Which source holds each of the four touch devices: a finger (in the order fingers go down),
/// the mouse, or a lane key. Backends use it to turn their events into devices 0 to 3.
class TouchDevices {
 public:
  enum class Source { kFinger, kMouse, kKey };

  /// The lowest device no source holds, if any.
  std::optional<int> free() const {
    for (int d = 0; d < kTouchDevices; ++d) {
      if (!owners_[static_cast<std::size_t>(d)]) return d;
    }
    return std::nullopt;
  }
  /// The device `source` number `id` (a finger id, a lane) holds, if any.
  std::optional<int> of(Source source, std::int64_t id) const {
    for (int d = 0; d < kTouchDevices; ++d) {
      const auto& owner = owners_[static_cast<std::size_t>(d)];
      if (owner && owner->source == source && owner->id == id) return d;
    }
    return std::nullopt;
  }
  bool held(int device) const { return owners_[static_cast<std::size_t>(device)].has_value(); }
  void hold(int device, Source source, std::int64_t id) {
    owners_[static_cast<std::size_t>(device)] = Owner{source, id};
  }
  void release(int device) { owners_[static_cast<std::size_t>(device)].reset(); }

 private:
  struct Owner {
    Source source;
    std::int64_t id;
  };
  std::array<std::optional<Owner>, kTouchDevices> owners_{};
};

}  // namespace trastes
