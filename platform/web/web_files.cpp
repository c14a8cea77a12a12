#include "platform/web/web_files.h"

#include <emscripten.h>

#include <system_error>
#include <vector>

namespace trastes {
namespace {

WebFiles* g_saving_files = nullptr;  // the page's save calls back into it

// clang-format off
EM_JS(void, js_begin_mount_idbfs, (const char* path), {
  const folder = UTF8ToString(path);
  try { FS.mkdirTree(folder); } catch (e) {}
  FS.mount(IDBFS, {}, folder);
  Module.trastesFilesLoaded = 0;
  FS.syncfs(true, error => {
    if (error) console.error('trastes: cannot load the saved files: ' + error);
    Module.trastesFilesLoaded = error ? -1 : 1;
  });
});

EM_JS(int, js_files_loaded, (), {
  return Module.trastesFilesLoaded || 0;
});

// One save at a time; a write during a save asks for another one after it. Before it saves, a
// save copies what IndexedDB holds of each file written (another tab may have saved its bests
// since this one loaded) beside the file, and lets the game merge it in; a Web Lock keeps two
// tabs from doing so at once. The page reads Module.trastesSaves (saves finished) and
// Module.trastesSaving.
EM_JS(void, js_save_idbfs, (const char* c_folder, const char* c_name), {
  const folder = UTF8ToString(c_folder);
  Module.trastesWritten = Module.trastesWritten || new Set();
  Module.trastesWritten.add(UTF8ToString(c_name));
  if (Module.trastesSaving) { Module.trastesSaveAgain = true; return; }
  Module.trastesSaving = true;
  const pull = (names, done) => IDBFS.getDB(folder, (error, db) => {
    if (error) { done(); return; }
    let files;
    try {
      files = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME);
    } catch (e) { done(); return; }
    let left = names.length;
    const one = () => { if (--left === 0) done(); };
    if (left === 0) { done(); return; }
    for (const name of names) {
      const request = files.get(folder + '/' + name);
      request.onsuccess = () => {
        const entry = request.result;
        if (entry && entry.contents) FS.writeFile(folder + '/.' + name + '.saved', entry.contents);
        one();
      };
      request.onerror = () => one();
    }
  });
  const push = done => FS.syncfs(false, error => {
    if (error) console.error('trastes: cannot save the files: ' + error);
    done();
  });
  const save = () => {
    const names = Array.from(Module.trastesWritten);
    Module.trastesWritten.clear();
    const merged_and_pushed = finish => pull(names, () => {
      Module._trastes_merge_saved_copies();
      push(finish);
    });
    const after = () => {
      if (Module.trastesSaveAgain) { Module.trastesSaveAgain = false; save(); return; }
      Module.trastesSaving = false;
      Module.trastesSaves = (Module.trastesSaves || 0) + 1;
    };
    if (navigator.locks) {
      navigator.locks.request('trastes-files', () => new Promise(merged_and_pushed)).then(after, after);
    } else {
      merged_and_pushed(after);
    }
  };
  save();
});
// clang-format on

}  // namespace

void WebFiles::begin_mount(const std::filesystem::path& folder) {
  js_begin_mount_idbfs(folder.string().c_str());
}

bool WebFiles::mounted() { return js_files_loaded() != 0; }

WebFiles::WebFiles(std::filesystem::path folder, Merge merge)
    : path_(folder), folder_(std::move(folder)), merge_(std::move(merge)) {
  g_saving_files = this;
}

WebFiles::~WebFiles() {
  if (g_saving_files == this) g_saving_files = nullptr;
}

FileWrite WebFiles::update(const std::string& name, const ChunkVisitor& visit,
                           const Planner& plan) {
  FileWrite result = folder_.update(name, visit, plan);
  if (result.status == FileWrite::Status::kWritten) {
    js_save_idbfs(path_.string().c_str(), name.c_str());
  }
  return result;
}

void WebFiles::merge_saved_copies() {
  constexpr std::string_view kSuffix = ".saved";
  std::vector<std::string> copies;  // gathered first: merging changes the folder
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
    const std::string copy = entry.path().filename().string();
    if (copy.size() > 1 + kSuffix.size() && copy.front() == '.' && copy.ends_with(kSuffix)) {
      copies.push_back(copy);
    }
  }
  for (const std::string& copy : copies) {
    const std::string name = copy.substr(1, copy.size() - 1 - kSuffix.size());
    if (const auto saved = folder_.read(copy)) {
      const std::string ours = folder_.read(name).value_or("");
      const std::string kept = merge_(name, ours, *saved);
      if (kept != ours) folder_.write_atomic(name, kept);
    }
    std::error_code ignored;
    std::filesystem::remove(path_ / copy, ignored);
  }
}

}  // namespace trastes

extern "C" EMSCRIPTEN_KEEPALIVE void trastes_merge_saved_copies() {
  if (trastes::g_saving_files != nullptr) trastes::g_saving_files->merge_saved_copies();
}
