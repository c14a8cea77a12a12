/*
 * Each function here is a thin C++ wrapper over a small JavaScript body that reads or sets
 * something on the page. What the two sides share lives on the Module object: hooks the page may
 * install, flags it raises, and figures the game leaves for it. A hook that is not installed is
 * skipped, so the game also runs on a page without it. Truth values cross the border as 0 or 1.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>

namespace trastes {
namespace {

// clang-format off
EM_JS(void, js_ask_start_tap, (), {
  if (Module.trastesReady) Module.trastesReady();
});

// Only reads the tap and does not clear it, so the answer stays true on later calls, unlike the
// flags read through js_take_flag.
EM_JS(int, js_start_tapped, (), {
  return Module.trastesTimes && Module.trastesTimes.tap ? 1 : 0;
});

EM_JS(void, js_ended, (int status, int game_over), {
  if (Module.trastesEnded) Module.trastesEnded(status, game_over !== 0);
});

// Reads and clears the flag in one call, so one request is answered once. A flag the page never
// set reads as 0, and two raises between calls count as one.
EM_JS(int, js_take_flag, (const char* name), {
  const key = UTF8ToString(name);
  const set = Module[key] ? 1 : 0;
  Module[key] = 0;
  return set;
});

EM_JS(void, js_song_playing, (int playing), {
  if (Module.trastesSongPlaying) Module.trastesSongPlaying(playing !== 0);
});

EM_JS(int, js_touch_screen, (), {
  return navigator.maxTouchPoints > 0 ? 1 : 0;
});

// Does nothing until OpenAL has a current context, so a call made before then is not remembered.
EM_JS(void, js_set_audio_suspended, (int suspended), {
  if (typeof AL === 'undefined' || !AL.currentCtx) return;
  const audio = AL.currentCtx.audioCtx;
  if (suspended) audio.suspend(); else audio.resume();
});

// The first call creates the record and sets its start time. Each list stops growing at 100000
// entries, which bounds the memory of a long run; a game-screen frame goes into both lists.
EM_JS(void, js_note_frame, (double work_ms, int game_screen), {
  const stats = Module.trastesFrames || (Module.trastesFrames = {work: [], game: [], first: 0});
  if (!stats.first) stats.first = performance.now();
  if (stats.work.length < 100000) stats.work.push(work_ms);
  if (game_screen && stats.game.length < 100000) stats.game.push(work_ms);
});

EM_JS(void, js_tell_rates, (double game_fps, double presented_fps), {
  Module.trastesRates = {game: game_fps, presented: presented_fps};
});

EM_JS(void, js_console_line, (const char* line), {
  console.log(UTF8ToString(line));
});

EM_JS(int, js_hidden, (), {
  return document.hidden ? 1 : 0;
});
// -1 where the browser reports no latency (or there is no audio context yet).
EM_JS(double, js_audio_latency_s, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx) return -1;
  const audio = AL.currentCtx.audioCtx;
  const output = typeof audio.outputLatency === 'number' ? audio.outputLatency : null;
  const base = typeof audio.baseLatency === 'number' ? audio.baseLatency : null;
  Module.trastesAudioLatency = {output, base};
  if (output === null && base === null) return -1;
  return (output || 0) + (base || 0);
});
// clang-format on

}  // namespace

double page_now_ms() { return emscripten_get_now(); }

void ask_start_tap() { js_ask_start_tap(); }

bool start_tapped() { return js_start_tapped() != 0; }

void tell_page_ended(int status, bool game_over) { js_ended(status, game_over ? 1 : 0); }

// The reason is written first because the page shows the last line of standard error when it is
// told of a status other than 0.
void stop_page(const std::string& reason) {
  std::cerr << "trastes: " << reason << std::endl;
  // Cancelled before the page is told, so no further frame is scheduled behind the message.
  emscripten_cancel_main_loop();
  tell_page_ended(2, false);
}

// The page (web/phone.js) raises these flags; each is taken once.
bool start_again_asked() { return js_take_flag("trastesStartAgain") != 0; }

bool take_page_back_key() { return js_take_flag("trastesBackKey") != 0; }

void tell_page_song_playing(bool playing) { js_song_playing(playing ? 1 : 0); }

bool page_touch_screen() { return js_touch_screen() != 0; }

void set_page_audio_suspended(bool suspended) { js_set_audio_suspended(suspended ? 1 : 0); }

void note_page_frame(double work_ms, bool game_screen) {
  js_note_frame(work_ms, game_screen ? 1 : 0);
}

void tell_page_rates(double game_fps, double presented_fps) {
  js_tell_rates(game_fps, presented_fps);
}

void page_console_line(const std::string& line) { js_console_line(line.c_str()); }

bool page_hidden() { return js_hidden() != 0; }

// A negative value stands for no figure. An output latency of 0.03 and a base latency of 0.01 give
// 0.04; if only the base is reported, the result is 0.01, and a reported 0 is still a value.
std::optional<double> page_audio_latency_s() {
  const double s = js_audio_latency_s();
  if (s < 0) return std::nullopt;
  return s;
}

}  // namespace trastes
