#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace trastes {
namespace {

// clang-format off
EM_ASYNC_JS(void, js_wait_animation_frame, (), {
  await new Promise(resolve => requestAnimationFrame(resolve));
});

EM_ASYNC_JS(void, js_wait_ms, (double ms), {
  await new Promise(resolve => setTimeout(resolve, ms));
});

EM_ASYNC_JS(void, js_wait_start_tap, (), {
  if (Module.trastesReady) Module.trastesReady();
  if (Module.trastesStarted) await Module.trastesStarted;
});

EM_JS(void, js_set_audio_suspended, (int suspended), {
  if (typeof AL === 'undefined' || !AL.currentCtx) return;
  const audio = AL.currentCtx.audioCtx;
  if (suspended) audio.suspend(); else audio.resume();
});

EM_JS(void, js_note_frame, (double work_ms, int game_screen), {
  const stats = Module.trastesFrames || (Module.trastesFrames = {work: [], game: [], first: 0});
  if (!stats.first) stats.first = performance.now();
  if (stats.work.length < 100000) stats.work.push(work_ms);
  if (game_screen && stats.game.length < 100000) stats.game.push(work_ms);
});

EM_JS(void, js_console_line, (const char* line), {
  console.log(UTF8ToString(line));
});

EM_JS(int, js_hidden, (), {
  return document.hidden ? 1 : 0;
});
// clang-format on

}  // namespace

double page_now_ms() { return emscripten_get_now(); }

void wait_for_animation_frame() { js_wait_animation_frame(); }

void wait_page_ms(double ms) { js_wait_ms(ms); }

void wait_for_start_tap() { js_wait_start_tap(); }

void set_page_audio_suspended(bool suspended) { js_set_audio_suspended(suspended ? 1 : 0); }

void note_page_frame(double work_ms, bool game_screen) {
  js_note_frame(work_ms, game_screen ? 1 : 0);
}

void page_console_line(const std::string& line) { js_console_line(line.c_str()); }

bool page_hidden() { return js_hidden() != 0; }

}  // namespace trastes
