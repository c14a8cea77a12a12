#pragma once

#include <exception>
#include <optional>
#include <string>

namespace trastes {

// The page around the game (web/page.js): its clock, the start overlay, the audio context, the
// message of what stopped the game, and the figures it keeps for measuring.

/// Milliseconds of the page's monotonic clock (performance.now).
double page_now_ms();
/// Shows "tap to start" on the overlay; the page hides it at the player's tap (browsers keep the
/// sound off until a gesture).
void ask_start_tap();
/// Whether the player has tapped the overlay.
bool start_tapped();
/// Tells the page the game ended with exit status `status`; with `game_over` (the player closed
/// it) the page shows its end screen, whose button asks for the game again (start_again_asked).
/// With a status other than 0 the page shows, over the game, the last line the game said on
/// standard error, and a button that loads the page again.
void tell_page_ended(int status, bool game_over);
/// Stops the game for `reason`, one line that names the file where there is one, as the desktop
/// would say it on standard error: the line goes to the console, the page shows it over the game
/// with a way to try again, and no frame runs after it.
void stop_page(const std::string& reason);
/// Runs `work`, called from the page (a frame, an input event, a save's step): an exception it
/// throws stops the game with its reason, where uncaught it would end the page with a bare number
/// and nothing named. False when it threw.
template <typename Work>
bool at_page_boundary(Work&& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    stop_page(e.what());
  } catch (...) {
    stop_page("an error with no reason given");
  }
  return false;
}
/// Whether the end screen's button asked for a new game since the last call.
bool start_again_asked();
/// Whether the browser's back navigation was used since the last call: the page keeps a history
/// entry of its own, so that the back button of a phone is the game's back key.
bool take_page_back_key();
/// Tells the page whether a song is playing (it keeps the screen awake meanwhile).
void tell_page_song_playing(bool playing);
/// Whether the display is a touch screen.
bool page_touch_screen();
/// Suspends or resumes the sound of the page (the game hidden, or paused by a script).
void set_page_audio_suspended(bool suspended);
/// Notes the game's work on one frame, in milliseconds, for the page's measurements
/// (Module.trastesFrames: the time of the first frame, the work of every frame and of the frames
/// on the game screen).
void note_page_frame(double work_ms, bool game_screen);
/// Tells the page the rates of the game's frames and of the pictures presented, as the run ends
/// (Module.trastesRates: {game, presented}, a second each).
void tell_page_rates(double game_fps, double presented_fps);
/// Writes one line to the browser's console.
void page_console_line(const std::string& line);
/// True while the page is hidden (another tab, the phone's screen off).
bool page_hidden();
/// Seconds from the audio context's mix to the ear: its outputLatency plus its baseLatency, where
/// the browser reports them (also kept as Module.trastesAudioLatency for the page's figures);
/// nothing where it reports neither.
std::optional<double> page_audio_latency_s();

}  // namespace trastes
