#include "app/headless_game.h"

#include "songs/track_lengths.h"

namespace trastes {

HeadlessGame::HeadlessGame(std::unique_ptr<Files> f, EventLog::Sink sink, std::uint64_t seed,
                           Settings settings)
    : files(std::move(f)),
      mixer(track_length_us),
      events(std::move(sink)),
      game(Platform{renderer, mixer, *files, ads, display}, std::move(settings), events, seed) {}

FrameOutcome HeadlessGame::frame(const InputFrame& input, std::optional<std::int64_t> elapsed_us) {
  const bool forced = elapsed_us.has_value();
  const std::int64_t e = forced ? *elapsed_us : driver.next_elapsed_us(game.runtime().frame_rate());
  return driver.run(game, input, e, forced, {});
}

}  // namespace trastes
