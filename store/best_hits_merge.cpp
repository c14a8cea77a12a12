/*
 * Merges two copies of the bests by editing the saved one, so its other content is kept.
 */
#include "store/best_hits_merge.h"

#include "store/best_hits_store.h"
#include "store/ini_document.h"

namespace trastes {

std::string merge_best_hits(std::string_view ours, std::string_view saved) {
  IniDocument kept = IniDocument::parse(std::string(saved));
  if (!kept.rewritable()) return std::string(ours);
  const std::string key(BestHitsStore::kKey);
  for (const auto& [section, keys] : IniDocument::parse(std::string(ours)).sections()) {
    const auto entry = keys.find(key);
    if (entry == keys.end()) continue;
    const auto best = IniDocument::parse_real(entry->second);
    // Ours 52 against a saved 40 writes 52; ours 30 leaves 40. A missing entry counts as 0.
    if (best && *best > kept.read_real(section, key, 0)) kept.write_real(section, key, *best);
  }
  return kept.text();
}

}  // namespace trastes
