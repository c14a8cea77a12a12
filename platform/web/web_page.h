#pragma once

#include <optional>
#include <string>

namespace trastes {

// The page around the game (web/page.js): its clock, the start overlay, the audio context and
// the figures it keeps for measuring.

/// Milliseconds of the page's monotonic clock (performance.now).
double page_now_ms();
/// Shows "tap to start" on the overlay; the page hides it at the player's tap (browsers keep the
/// sound off until a gesture).
void ask_start_tap();
/// Whether the player has tapped the overlay.
bool start_tapped();
/// Tells the page the game ended with exit status `status`; with `game_over` (the player closed
/// it) the page shows its end screen, whose button asks for the game again (start_again_asked).
void tell_page_ended(int status, bool game_over);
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
