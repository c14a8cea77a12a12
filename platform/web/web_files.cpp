#include "platform/web/web_files.h"

#include <emscripten.h>

#include <system_error>
#include <vector>

#include "platform/web/web_page.h"

namespace trastes {
namespace {

WebFiles* g_saving_files = nullptr;  // the page's save calls back into it

// The JavaScript side is platform/web/saved_files.js.
// clang-format off
EM_JS(void, js_begin_mount_idbfs, (const char* path), {
  Module.trastesFiles.mount(UTF8ToString(path));
});

EM_JS(int, js_files_loaded, (), {
  return Module.trastesFilesLoaded || 0;
});

EM_JS(void, js_save_idbfs, (const char* name), {
  Module.trastesFiles.wrote(UTF8ToString(name));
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
    js_save_idbfs(name.c_str());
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

/// Called by a save (platform/web/saved_files.js) once IndexedDB's copies are beside the files:
/// 1 when they are merged in, 0 when the merge threw (the game stops, named, and the save waits).
extern "C" EMSCRIPTEN_KEEPALIVE int trastes_merge_saved_copies() {
  return trastes::at_page_boundary([] {
    if (trastes::g_saving_files != nullptr) trastes::g_saving_files->merge_saved_copies();
  })
             ? 1
             : 0;
}
