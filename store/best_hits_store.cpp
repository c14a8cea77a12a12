#include "store/best_hits_store.h"

#include <utility>

#include "store/ini_file.h"

namespace trastes {

BestHitsStore::BestHitsStore(Files& files, StoreWriteObserver on_write)
    : files_(files), on_write_(std::move(on_write)) {}

double BestHitsStore::best_hits_read(std::string_view section) {
  IniFile file(files_, std::string(kFileName));
  const double best = file.read_real(section, kKey, 0);
  file.close();
  return best;
}

void BestHitsStore::best_hits_update(std::string_view section, double count) {
  IniFile file(files_, std::string(kFileName));
  const double avanceActual = file.read_real(section, kKey, 0);
  const bool written = count > avanceActual && file.write_real(section, kKey, count);
  // A failed write leaves the old file; the game goes on as if the write had succeeded.
  file.close();
  if (written && on_write_) on_write_(section, count);
}

std::map<std::string, std::map<std::string, std::string>> BestHitsStore::sections() {
  IniFile file(files_, std::string(kFileName));
  auto all = file.sections();
  file.close();
  return all;
}

}  // namespace trastes
