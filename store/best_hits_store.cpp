/*
 * Serves each song's best from memory and sends new ones to the INI file through a queue of
 * pending saves. Reads come from bests_, loaded again when the file's stamp changes, and are
 * raised by a best still pending. An update goes into pending_, which runs write() on the file and
 * hands the outcome to written(); a successful write drops the cache, so the next read loads the
 * file afresh. Failures and delays reach the game through tell() and notice().
 */
#include "store/best_hits_store.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "store/ini_lookup.h"

namespace trastes {
namespace {

const std::string kFile(BestHitsStore::kFileName);

// The visitor keeps a reference, so the lookup has to outlive the scanner it is given to.
IniLineScanner::Visit to(IniLookup& lookup) {
  return [&lookup](const IniLine& line) { lookup.visit(line); };
}

}  // namespace

BestHitsStore::BestHitsStore(Files& files, StoreListener listener, FileWriter* writer)
    : files_(files),
      listener_(std::move(listener)),
      pending_(
          writer,
          [&files](const std::string& section, double count, std::chrono::milliseconds wait) {
            // Captures the files and not `this`: the save runs on the writer, away from the
            // members that the frames' thread uses.
            return write(files, section, count, wait);
          },
          [this](const std::string& section, double count, const FileWrite& w) {
            written(section, count, w);
          }) {}

double BestHitsStore::best_hits_read(std::string_view section) {
  // The find() below is dereferenced unchecked, which holds because load() gives the section asked
  // for an entry even when the file has none.
  if (!bests_ || bests_->stamp != files_.stamp(kFile) || !bests_->by_section.contains(section)) {
    load(section);
  }
  // A best still waiting for the file's lock is the player's all the same.
  return std::max(bests_->by_section.find(section)->second, pending_.held(section).value_or(0));
}

void BestHitsStore::load(std::string_view section) {
  // Every tile of a menu reads in turn: one pass serves them all.
  std::vector<std::string> wanted;
  for (int song = 1; song <= 10; ++song) wanted.push_back(std::to_string(song));
  // A section outside "1" to "10" joins this pass only: a later load for another name drops it.
  if (std::find(wanted.begin(), wanted.end(), section) == wanted.end()) {
    wanted.emplace_back(section);
  }
  IniLookup lookup(wanted, std::string(kKey));
  IniLineScanner scanner(to(lookup));
  const FileRead read = files_.read_chunks(kFile, ini_feed(scanner));
  scanner.finish();

  // The stamp is the one that came with the read, so it belongs to the bytes just scanned.
  Bests bests{read.stamp, {}};
  const std::optional<std::string> unreadable = ini_read_problem(read, scanner);
  if (unreadable) {
    notice(kFile + " cannot be read (" + *unreadable + "): its bests read 0 and will not be saved");
  } else if (ini_rewrite_problem(scanner)) {
    notice(kFile + " is over 64 MiB: its bests are read but new ones will not be saved to it");
  }
  for (const IniSlot& slot : lookup.slots()) {
    bests.by_section[slot.section] = unreadable ? 0 : slot.value.value_or(0);
  }
  bests_ = std::move(bests);
}

void BestHitsStore::best_hits_update(std::string_view section, double count) {
  const std::string key(section);
  // The larger count stays: with 40 waiting, an offered 35 leaves 40 held.
  pending_.hold(key, std::max(count, pending_.held(key).value_or(count)));
  pending_.save_now();
}

void BestHitsStore::retry(std::int64_t now_us) {
  if (const auto held = pending_.at_frame(now_us)) {
    tell(*held, "the best could not be saved to " + kFile + " yet: " + *held +
                    "; it is kept, and saved at the next save or as the game closes");
  }
}

void BestHitsStore::close() {
  if (const auto held = pending_.at_close()) {
    tell(*held, "the best could not be saved to " + kFile + " as the game closed: " + *held);
  }
}

FileWrite BestHitsStore::write(Files& files, const std::string& section, double count,
                               std::chrono::milliseconds wait) {
  IniLookup lookup({section}, std::string(kKey));
  IniLineScanner scanner(to(lookup));
  std::optional<std::string> refused;
  const auto plan = [&](const FileRead& current) -> std::optional<FileSplice> {
    // A last line with no line end is told of only by finish(), so this comes before the slot is
    // looked at.
    scanner.finish();
    const std::optional<std::string> unreadable = ini_read_problem(current, scanner);
    // An unreadable file reads as empty, so only a count that beats 0 is a best lost.
    const IniSlot& slot = lookup.slot(section);
    const double avanceActual = unreadable ? 0 : slot.value.value_or(0);
    // A tie writes nothing: 57 over a stored 57 leaves the file alone, 58 goes on. The negated
    // form also turns away a NaN count.
    if (!(count > avanceActual)) return std::nullopt;
    refused = unreadable ? unreadable : ini_rewrite_problem(scanner);
    if (refused) return std::nullopt;
    auto splice = plan_ini_write(slot, kKey, count, scanner);
    if (!splice) refused = "the best " + format_ini_real(count) + " cannot be written there";
    return splice;
  };
  const FileWrite result = files.update_waiting(kFile, ini_feed(scanner), plan, wait);
  // A refused plan leaves the file unchanged too; `refused` tells it from a best that did not beat
  // the file's, which is no failure.
  if (result.status == FileWrite::Status::kUnchanged && refused) {
    return {FileWrite::Status::kFailed, *refused};
  }
  return result;
}

void BestHitsStore::written(const std::string& section, double count, const FileWrite& w) {
  if (w.status == FileWrite::Status::kWritten) {
    bests_.reset();
    if (listener_.on_write) listener_.on_write(section, count);
  } else if (w.status == FileWrite::Status::kFailed) {
    failed(w.reason);
  }
}

std::map<std::string, std::map<std::string, std::string>> BestHitsStore::sections() {
  pending_.flush();
  IniAllSections all;
  IniLineScanner scanner([&all](const IniLine& line) { all.visit(line); });
  const FileRead read = files_.read_chunks(kFile, ini_feed(scanner));
  scanner.finish();
  if (ini_read_problem(read, scanner)) return {};
  return all.sections();
}

void BestHitsStore::failed(const std::string& reason) {
  tell(reason, "the best could not be saved to " + kFile + ": " + reason);
}

void BestHitsStore::tell(const std::string& reason, const std::string& line) {
  if (listener_.on_error) listener_.on_error(kFileName, reason);
  notice(line);
}

void BestHitsStore::notice(const std::string& line) {
  // The line is remembered even with no on_notice set. Its text includes the reason, so a
  // different reason is said anew.
  if (said_.insert(line).second && listener_.on_notice) listener_.on_notice(line);
}

}  // namespace trastes
