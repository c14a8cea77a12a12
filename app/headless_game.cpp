/*
 * Steps the game through virtual time by calling the session at one due time after another. Single
 * frames and whole scripts share one tick, which hands the same clock reading to the mixer and the
 * session.
 */
#include "app/headless_game.h"

#include <iostream>

#include "app/draws_json.h"
#include "songs/track_lengths.h"

namespace trastes {

// Members initialise in declaration order, so `files` already owns the store when `game` takes
// `*files`; `f` is empty by then.
HeadlessGame::HeadlessGame(std::unique_ptr<Files> f, EventLog::Sink sink, std::uint64_t seed,
                           Settings settings)
    : files(std::move(f)),
      mixer(track_length_us),
      events(std::move(sink)),
      game(Platform{renderer, mixer, *files, ads, display}, std::move(settings), events, seed) {}

FrameResult HeadlessGame::tick(const InputFrame& input) {
  mixer.set_time_us(now_us_);
  HostInput seen;
  seen.input = input;
  return session.tick(now_us_, seen);
}

FrameOutcome HeadlessGame::frame(const InputFrame& input, std::optional<std::int64_t> elapsed_us) {
  // Must precede the due-time query below, as the clock jumps straight to its answer.
  if (elapsed_us) session.force_next_frame(*elapsed_us);
  now_us_ = session.next_due_us();
  const FrameResult r = tick(input);
  return r.ended == RunEnd::kGameEnded ? FrameOutcome::kGameEnded : FrameOutcome::kRunning;
}

RunEnd HeadlessGame::run_script(std::vector<ScriptCommand> commands) {
  session.run_script(std::make_unique<ScriptSource>(std::move(commands), game, events,
                                                    static_cast<ScriptHost&>(*this)));
  for (;;) {
    const FrameResult r = tick({});
    if (r.ended) return *r.ended;
    // The clock never runs backwards: a due time of 900 at clock 1000 leaves it at 1000.
    now_us_ = std::max(now_us_, r.next_due_us);
  }
}

std::string HeadlessGame::draws_json() { return trastes::draws_json(renderer.list()); }

bool HeadlessGame::screenshot(const std::string& file) {
  std::cerr << "trastes: screenshot " << file << " skipped: the headless backend draws nothing\n";
  return true;
}

std::optional<std::string> HeadlessGame::resize_display(DisplaySize size) {
  display = size;
  return std::nullopt;
}

}  // namespace trastes
