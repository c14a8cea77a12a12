#include "store/ajustes_store.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "store/ini_lookup.h"

namespace trastes {
namespace {

const std::string kFile(AjustesStore::kFileName);
const std::vector<std::string> kSections{std::string(AjustesStore::kSection)};

int clamp_desfase_ms(double ms) {
  return static_cast<int>(
      std::llround(std::clamp(ms, double(Ajustes::kMinDesfaseMs), double(Ajustes::kMaxDesfaseMs))));
}

}  // namespace

AjustesStore::AjustesStore(Files& files, StoreListener listener)
    : files_(files), listener_(std::move(listener)) {
  read();
}

void AjustesStore::read() {
  IniLookup desfase(kSections, std::string(kDesfaseKey));
  IniLookup destellos(kSections, std::string(kDestellosKey));
  IniLookup fluido(kSections, std::string(kFluidoKey));
  IniLineScanner scanner([&](const IniLine& line) {
    desfase.visit(line);
    destellos.visit(line);
    fluido.visit(line);
  });
  const FileRead read = files_.read_chunks(kFile, ini_feed(scanner));
  scanner.finish();
  if (const auto unreadable = ini_read_problem(read, scanner)) {
    notice(kFile + " cannot be read (" + *unreadable + "): the settings are the defaults");
    return;
  }
  // However far out of range, infinity included, a number is brought to the nearer end.
  if (const auto ms = desfase.slot(kSection).number) ajustes_.desfase_ms = clamp_desfase_ms(*ms);
  // A switch is on or off only where the file says 1 or 0; anything else keeps its default.
  ajustes_.reducir_destellos = destellos.slot(kSection).value == 1.0;
  ajustes_.fluido = fluido.slot(kSection).value != 0.0;
}

void AjustesStore::set_desfase_ms(int desfase_ms) {
  ajustes_.desfase_ms = clamp_desfase_ms(desfase_ms);
  write(kDesfaseKey, ajustes_.desfase_ms);
}

void AjustesStore::set_reducir_destellos(bool on) {
  ajustes_.reducir_destellos = on;
  write(kDestellosKey, on ? 1 : 0);
}

void AjustesStore::set_fluido(bool on) {
  ajustes_.fluido = on;
  write(kFluidoKey, on ? 1 : 0);
}

void AjustesStore::write(std::string_view key, int value) {
  pending_.hold(std::string(key), value);
  pending_.save_now(saver());
}

void AjustesStore::retry(std::int64_t now_us) {
  if (const auto held = pending_.at_frame(now_us, saver())) {
    tell(*held, "the settings could not be saved to " + kFile + " yet: " + *held +
                    "; they are kept, and saved at the next change or as the game closes");
  }
}

void AjustesStore::close() {
  if (const auto held = pending_.at_close(saver())) {
    tell(*held, "the settings could not be saved to " + kFile + " as the game closed: " + *held);
  }
}

PendingSaves::Save AjustesStore::saver() {
  return [this](const std::string& key, double value, std::chrono::milliseconds wait) {
    return save(key, static_cast<int>(value), wait);
  };
}

FileWrite AjustesStore::save(std::string_view key, int value, std::chrono::milliseconds wait) {
  IniLookup lookup(kSections, std::string(key));
  IniLineScanner scanner([&lookup](const IniLine& line) { lookup.visit(line); });
  std::optional<std::string> refused;
  const auto plan = [&](const FileRead& current) -> std::optional<FileSplice> {
    scanner.finish();
    refused = ini_read_problem(current, scanner);
    if (!refused) refused = ini_rewrite_problem(scanner);
    if (refused) return std::nullopt;
    const IniSlot& slot = lookup.slot(kSection);
    if (slot.value == double(value)) return std::nullopt;
    return plan_ini_write(slot, key, value, scanner);
  };
  const FileWrite result = files_.update_waiting(kFile, ini_feed(scanner), plan, wait);
  const std::string reason =
      result.status == FileWrite::Status::kFailed ? result.reason : refused.value_or("");
  if (!reason.empty()) {
    tell(reason, "the settings could not be saved to " + kFile + ": " + reason);
  }
  return result;
}

void AjustesStore::tell(const std::string& reason, const std::string& line) {
  if (listener_.on_error) listener_.on_error(kFileName, reason);
  notice(line);
}

void AjustesStore::notice(const std::string& line) {
  if (said_.insert(line).second && listener_.on_notice) listener_.on_notice(line);
}

}  // namespace trastes
