#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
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

/// The event stream could not be written: whoever reads the run has lost it, so the run stops.
class EventStreamLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A sink that writes each event to `out` as one line, named `where` in errors. Each line is
/// flushed: whoever reads the run follows it as it goes, and a stream that is lost stops the run
/// at the first event it loses, by throwing EventStreamLost with the reason.
inline EventLog::Sink stream_sink(std::ostream& out, std::string where) {
  return [&out, where = std::move(where)](const std::string& line) {
    errno = 0;
    out << line << '\n';
    out.flush();
    if (out) return;
    const int error = errno;  // still the failed write's own reason
    throw EventStreamLost("cannot write the events to " + where + ": " +
                          (error ? std::strerror(error) : "the write failed"));
  };
}

}  // namespace trastes
