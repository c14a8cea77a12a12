/*
 * Keeps the settings in memory and saves changes to an ini file after a delay. The constructor
 * reads the file once; a setter changes ajustes_ at once and leaves the value with pending_, and
 * retry saves it when no further change has come for kQuietUs. save skips that wait, and close
 * gives pending_ its last turn. update_file does the writing, and failures reach the listener
 * through tell.
 */
#include "store/ajustes_store.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "store/ini_lookup.h"

namespace trastes {
namespace {

const std::string kFile(AjustesStore::kFileName);
const std::vector<std::string> kSections{std::string(AjustesStore::kSection)};

// Clamping comes before rounding because llround has no defined result for infinity; here infinity
// becomes kMaxDesfaseMs.
int clamp_desfase_ms(double ms) {
  return static_cast<int>(
      std::llround(std::clamp(ms, double(Ajustes::kMinDesfaseMs), double(Ajustes::kMaxDesfaseMs))));
}

}  // namespace

AjustesStore::AjustesStore(Files& files, StoreListener listener, FileWriter* writer)
    : files_(files),
      listener_(std::move(listener)),
      pending_(
          writer,
          [&files](const std::string& key, double value, std::chrono::milliseconds wait) {
            // Uses only files, no member of the store. The cast loses nothing, since write holds
            // only ints. The callback below keeps this, so the store must stay at its address
            // while pending_ can call it.
            return update_file(files, key, static_cast<int>(value), wait);
          },
          [this](const std::string&, double, const FileWrite& w) { saved(w); }) {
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
  // The two tests differ because the defaults do: a stored 2 leaves reducir_destellos off but
  // fluido on.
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
  changed_in_frame_ = true;
}

void AjustesStore::save() {
  // Both marks count as unsaved: the first for a change retry has not timed yet, the second for
  // one still waiting.
  if (!changed_in_frame_ && !changed_us_) return;
  changed_in_frame_ = false;
  changed_us_.reset();
  pending_.save_now();
}

void AjustesStore::retry(std::int64_t now_us) {
  // A change is timed from the frame it was made in: a press does not know the clock.
  if (std::exchange(changed_in_frame_, false)) {
    // Each new change restarts the wait, so a run of quick presses ends in one save, at the first
    // call at least kQuietUs after the last timed change.
    changed_us_ = now_us;
  } else if (changed_us_ && now_us - *changed_us_ >= kQuietUs) {
    save();
  }
  if (const auto held = pending_.at_frame(now_us)) {
    tell(*held, "the settings could not be saved to " + kFile + " yet: " + *held +
                    "; they are kept, and saved at the next change or as the game closes");
  }
}

void AjustesStore::close() {
  if (const auto held = pending_.at_close()) {
    tell(*held, "the settings could not be saved to " + kFile + " as the game closed: " + *held);
  }
}

FileWrite AjustesStore::update_file(Files& files, std::string_view key, int value,
                                    std::chrono::milliseconds wait) {
  IniLookup lookup(kSections, std::string(key));
  IniLineScanner scanner([&lookup](const IniLine& line) { lookup.visit(line); });
  std::optional<std::string> refused;
  const auto plan = [&](const FileRead& current) -> std::optional<FileSplice> {
    scanner.finish();
    refused = ini_read_problem(current, scanner);
    if (!refused) refused = ini_rewrite_problem(scanner);
    if (refused) return std::nullopt;
    const IniSlot& slot = lookup.slot(kSection);
    // A file that already holds the value is left untouched, which is not a failure.
    if (slot.value == double(value)) return std::nullopt;
    return plan_ini_write(slot, key, value, scanner);
  };
  const FileWrite result = files.update_waiting(kFile, ini_feed(scanner), plan, wait);
  // The plan returns nothing both for an equal value and for a file it must not rewrite. Only
  // refused tells them apart, and it turns the second case into a failure with its reason.
  if (result.status == FileWrite::Status::kUnchanged && refused) {
    return {FileWrite::Status::kFailed, *refused};
  }
  return result;
}

void AjustesStore::saved(const FileWrite& w) {
  if (w.status != FileWrite::Status::kFailed) return;
  tell(w.reason, "the settings could not be saved to " + kFile + ": " + w.reason);
}

void AjustesStore::tell(const std::string& reason, const std::string& line) {
  if (listener_.on_error) listener_.on_error(kFileName, reason);
  notice(line);
}

void AjustesStore::notice(const std::string& line) {
  // Each distinct line is shown once per store, so a failure repeated with the same reason does
  // not flood the player; on_error in tell still hears every one.
  if (said_.insert(line).second && listener_.on_notice) listener_.on_notice(line);
}

}  // namespace trastes
