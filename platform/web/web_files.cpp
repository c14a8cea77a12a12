#include "platform/web/web_files.h"

#include <emscripten.h>

namespace trastes {
namespace {

// clang-format off
EM_ASYNC_JS(int, js_mount_idbfs, (const char* path), {
  const folder = UTF8ToString(path);
  try { FS.mkdirTree(folder); } catch (e) {}
  FS.mount(IDBFS, {}, folder);
  return await new Promise(resolve => FS.syncfs(true, error => {
    if (error) console.error('trastes: cannot load the saved files: ' + error);
    resolve(error ? 0 : 1);
  }));
});

// One save at a time; a write during a save asks for another one after it. The page reads
// Module.trastesSaves (saves finished) and Module.trastesSaving.
EM_JS(void, js_save_idbfs, (), {
  if (Module.trastesSaving) { Module.trastesSaveAgain = true; return; }
  Module.trastesSaving = true;
  const save = () => FS.syncfs(false, error => {
    if (error) console.error('trastes: cannot save the files: ' + error);
    if (Module.trastesSaveAgain) { Module.trastesSaveAgain = false; save(); return; }
    Module.trastesSaving = false;
    Module.trastesSaves = (Module.trastesSaves || 0) + 1;
  });
  save();
});
// clang-format on

}  // namespace

bool WebFiles::mount(const std::filesystem::path& folder) {
  return js_mount_idbfs(folder.string().c_str()) != 0;
}

bool WebFiles::write_atomic(const std::string& name, std::string_view contents) {
  if (!folder_.write_atomic(name, contents)) return false;
  js_save_idbfs();
  return true;
}

}  // namespace trastes
