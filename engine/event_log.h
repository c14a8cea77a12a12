#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/json.h"

namespace trastes {

/// The stream of events of a scripted run, one JSON object a line, each with the frame it
/// happened in. Without a listener nothing is formatted.
class EventLog {
 public:
  using Sink = std::function<void(const std::string& line)>;

  EventLog() = default;
  explicit EventLog(Sink sink) : sink_(std::move(sink)) {}

  /// True when someone listens; callers skip building events otherwise.
  bool enabled() const { return static_cast<bool>(sink_); }
  /// The frame stamped on the events that follow.
  void set_frame(std::int64_t frame) { frame_ = frame; }

  /// Starts an event of kind `event`: add its fields, then pass it to emit().
  JsonObject begin(std::string_view event) const {
    JsonObject o;
    o.field("frame", frame_).field("event", event);
    return o;
  }
  void emit(const JsonObject& event) {
    if (sink_) sink_(event.str());
  }

 private:
  Sink sink_;
  std::int64_t frame_ = 0;
};

}  // namespace trastes
