// The store keeps every value in memory and treats the file as a journal of commits: the file
// is read once when the store opens and written only by save(). That is what lets reads and
// writes cost nothing in a frame, and what makes a damaged file recoverable: nothing reads it
// after it has been set aside. Reading the file is in pref_file.cpp.

#include "platform/prefs/preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/log.h"
#include "platform/prefs/pref_file.h"
#include "platform/prefs/sqlite_database.h"

namespace platform {

using namespace pref_file;

namespace {

// Opening fills values_ from the file and copies it to synced_, the base that later merges are
// measured from. A setter or deletion changes values_ at once and records the change in pending_,
// or in clearAll_ for a full wipe. save() replays those two into SQLite in one transaction and
// updates synced_ only after the commit, so a failed save can simply be repeated. Typed getters
// share read(), which applies the read rule before the type check. When db_ stays null for a store
// that has a path, saveBlocked_ holds the reason its saves fail.
Preferences* gInstance = nullptr;

}  // namespace

std::string_view prefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  return "?";
}

PrefType prefTypeOf(const PrefValue& value) {
  if (std::holds_alternative<int>(value)) return PrefType::Int;
  if (std::holds_alternative<float>(value)) return PrefType::Float;
  return PrefType::String;
}

std::string PrefEntry::valueText() const {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    // to_chars picks the shortest text that reads back as the same float, so 0.1f gives "0.1"; it
    // adds no terminator, hence the string built from the range.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, *f);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
  }
  return std::get<std::string>(value);
}

Preferences::Preferences() = default;

Preferences::Preferences(const std::filesystem::path& dataDirectory, PrefAccess access,
                         PrefSchema schema)
    : path_(dataDirectory / kFileName), access_(access), schema_(std::move(schema)) {
  openFile();
  // Taken after the load, so the first save can tell this process's change from one made by
  // another game in the meantime.
  synced_ = values_;
}

Preferences::~Preferences() {
  // Members are destroyed after this body, so db_ is still open for this last commit.
  save();
  if (gInstance == this) gInstance = nullptr;
}

void Preferences::openFile() {
  const std::string file = path_.string();
  if (access_ == PrefAccess::ReadOnly) {
    std::error_code ec;
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // examined also counts as nothing saved.
    if (!std::filesystem::exists(path_, ec)) return;  // nothing saved yet: all defaults
    SqliteDatabase db(path_, true);
    LoadOutcome outcome = load(db, file, schema_, true, values_);
    if (outcome.result == LoadResult::Damaged || outcome.result == LoadResult::Unavailable) {
      log::error("Preferences: cannot read " + file + " (" + outcome.reason + ")");
      // Drops whatever load() had read before it failed, so readers get defaults and not part of a
      // save.
      values_.clear();
    } else if (outcome.result == LoadResult::ReadOnly) {
      log::warning("Preferences: " + file + ": " + outcome.reason);
    }
    return;
  }

  auto db = std::make_unique<SqliteDatabase>(path_);
  LoadOutcome outcome = load(*db, file, schema_, false, values_);
  if (outcome.result == LoadResult::Damaged) {
    // Closed before the rename, so this connection no longer holds the file or its journal while
    // setAside() moves them.
    db.reset();
    setAside_ = setAside(path_);
    if (!setAside_) {
      saveBlocked_ = "the save file is damaged and could not be moved aside";
      log::error("Preferences: " + file + " is damaged (" + outcome.reason +
                 ") and could not be moved aside; keeping values in memory only this run");
      return;
    }
    log::warning("Preferences: " + file + " was damaged (" + outcome.reason + "); moved it to " +
                 setAside_->string() + " and started from defaults");
    // The old path is free now, so this open creates an empty file and the second load() gives it
    // its table. If that fails as well, the switch below falls back to memory; nothing is set
    // aside twice.
    db = std::make_unique<SqliteDatabase>(path_);
    outcome = load(*db, file, schema_, false, values_);
  }
  switch (outcome.result) {
    case LoadResult::Loaded:
      db_ = std::move(db);
      return;
    // db goes out of scope without reaching db_, so save() stops at its null check and reports
    // saveBlocked_.
    case LoadResult::ReadOnly:
      // Values are kept for this run; the file is never written.
      saveBlocked_ = outcome.brief;
      log::warning("Preferences: " + file + " is not changed by this build: " + outcome.reason +
                   "; progress of this run is not saved");
      return;
    case LoadResult::Damaged:
    case LoadResult::Unavailable:
      break;
  }
  saveBlocked_ = "the save file cannot be opened";
  log::error("Preferences: cannot use " + file + " (" + outcome.reason +
             "); keeping values in memory only this run");
  values_.clear();
}

Preferences& Preferences::instance() {
  if (gInstance) return *gInstance;
  // Built on the first call made without a published store and kept until exit. Values written to
  // it are not carried over to a store published later.
  static Preferences fallback;
  static bool warned = false;
  if (!warned) {
    warned = true;
    log::warning("Preferences: no store was published; using one in memory only");
  }
  return fallback;
}

void Preferences::setInstance(Preferences* store) {
  gInstance = store;
}

// Remembering the previous pointer lets scopes nest, provided they end in reverse order of
// creation.
Preferences::Scope::Scope(Preferences& store) : previous_(gInstance) {
  gInstance = &store;
}

Preferences::Scope::~Scope() {
  gInstance = previous_;
}

void Preferences::warnWrongType(std::string_view key, PrefType wanted) const {
  // One warning per key until write() erases the key from this set. The lookup below is not
  // checked, so the key must exist in values_; read() has already found it when it calls here.
  if (!warnedTypes_.insert(std::string(key)).second) return;
  auto it = values_.find(key);
  PrefEntry entry{std::string(key), prefTypeOf(it->second), it->second};
  log::warning("Preferences: '" + entry.key + "' holds the " +
               std::string(prefTypeName(entry.type)) + " '" + entry.valueText().substr(0, 40) +
               "' but is read as " + std::string(prefTypeName(wanted)) +
               "; the reader's default applies");
}

void Preferences::setReadRule(PrefReadRule rule) {
  readRule_ = std::move(rule);
}

template <class T>
std::optional<T> Preferences::read(std::string_view key) const {
  // The rule sees the stored value whatever its type. If a key holds the int 7 and is read by
  // getFloat() with no correction, get_if finds no float, the mismatch is logged and the empty
  // result makes the getter use its default.
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  const PrefValue* value = &it->second;
  // Declared outside the test because value may point into it until the return.
  std::optional<PrefCorrection> correction;
  if (readRule_) correction = readRule_(key, *value);
  if (correction) {
    std::string stored = PrefEntry{std::string(key), prefTypeOf(*value), *value}.valueText();
    // Built from the full text, before shortening, so two long values that differ only after byte
    // 64 are each reported.
    std::string note = std::string(key) + "=" + stored;
    if (!reported_.contains(note)) {
      reported_.insert(note);
      // Long values are shortened: the log line is for a person.
      if (stored.size() > 64)
        stored = stored.substr(0, 64) + "... (" + std::to_string(stored.size()) + " bytes)";
      std::string instead =
          correction->value
              ? "reading " +
                    PrefEntry{{}, prefTypeOf(*correction->value), *correction->value}.valueText()
              : std::string("reading the default");
      log::warning("Preferences: '" + std::string(key) + "' holds " + stored +
                   ", outside what it allows; " + instead);
    }
    if (!correction->value) return std::nullopt;
    value = &*correction->value;
  }
  const T* v = std::get_if<T>(value);
  if (!v) {
    // Only a stored value of the wrong type is warned about. A correction of the wrong type also
    // leads to the default, but its key was already logged above.
    if (value == &it->second) warnWrongType(key, prefTypeOf(PrefValue(T{})));
    return std::nullopt;
  }
  return *v;
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
  return read<int>(key).value_or(defaultValue);
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
  return read<float>(key).value_or(defaultValue);
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
  std::optional<std::string> v = read<std::string>(key);
  return v ? std::move(*v) : std::string(defaultValue);
}

void Preferences::setInt(std::string_view key, int value) {
  write(key, value);
}
void Preferences::setFloat(std::string_view key, float value) {
  write(key, value);
}
void Preferences::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void Preferences::write(std::string_view key, PrefValue value) {
  // A new value deserves a new warning if it too is read as the wrong type.
  warnedTypes_.erase(std::string(key));
  values_.insert_or_assign(std::string(key), value);
  pending_.insert_or_assign(std::string(key), std::move(value));
}

bool Preferences::hasKey(std::string_view key) const {
  return values_.contains(key);
}

std::optional<PrefType> Preferences::typeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return prefTypeOf(it->second);
}

void Preferences::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // Replaces any uncommitted write of the key, so setting and then deleting it before a save ends
  // as a plain DELETE, which does no harm when the row is absent.
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::deleteAll() {
  values_.clear();
  // Earlier changes are pointless once everything is deleted. Later writes collect here again, and
  // save() applies them after the wipe: deleteAll() followed by setInt("coins", 5) leaves a single
  // row.
  pending_.clear();
  clearAll_ = true;
}

std::vector<PrefEntry> Preferences::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, prefTypeOf(value), value});
  return out;
}

bool Preferences::fail(std::string reason, std::string_view detail) {
  // Only a change of reason is logged, so repeated saves on a full disk give one line. A
  // successful save clears the reason, and the next failure is logged again.
  if (reason != lastSaveError_) {
    log::error("Preferences: progress could not be saved: " + reason +
               (detail.empty() ? "" : " (" + std::string(detail) + ")") +
               "; the changes are kept and tried again at the next save");
  }
  lastSaveError_ = std::move(reason);
  return false;
}

int Preferences::merged(const std::string& key, int ours, std::optional<long long> stored) const {
  auto base = synced_.find(key);
  const int* baseInt = base != synced_.end() ? std::get_if<int>(&base->second) : nullptr;
  // Nobody else changed it (or this process never saw a value to measure from): ours stands.
  if (!stored || !baseInt || *stored == *baseInt || !schema_.mergeOf) return ours;
  PrefMerge rule = schema_.mergeOf(key);
  long long result = ours;
  switch (rule.kind) {
    case PrefMergeKind::Replace:
      return ours;
    case PrefMergeKind::Sum:
      // With 100 at the last sync, 120 here and 150 in the file, this gives 150 + (120 - 100) =
      // 170. The sum is done in long long so that it cannot overflow before the clamp.
      result = *stored + (static_cast<long long>(ours) - *baseInt);
      break;
    case PrefMergeKind::Max:
      result = std::max<long long>(*stored, ours);
      break;
  }
  // The bounds are ints, so the cast cannot lose anything; clamp needs rule.min to be no greater
  // than rule.max.
  return static_cast<int>(std::clamp<long long>(result, rule.min, rule.max));
}

bool Preferences::save() {
  // An empty path marks the memory-only store. A store whose file could not be used still has its
  // path and goes on to fail below.
  if (access_ == PrefAccess::ReadOnly || (!db_ && path_.empty())) {
    pending_.clear();
    clearAll_ = false;
    return true;
  }
  if (!hasPendingChanges()) {
    lastSaveError_.clear();
    return true;
  }
  if (!db_) return fail(saveBlocked_, path_.string());

  SqliteDatabase& db = *db_;
  auto abort = [&](std::string_view doing) {
    // Copied before the ROLLBACK, whose own failure, for example when BEGIN never succeeded, would
    // overwrite the error worth reporting.
    SqliteError error = db.error();
    db.exec("ROLLBACK");
    return fail(describeFailure(error),
                std::string(doing) + " " + path_.string() + ": " + error.message);
  };

  // IMMEDIATE takes the write lock before the first read, so the values merged below cannot
  // change under this transaction.
  if (!db.exec("BEGIN IMMEDIATE")) return abort("starting the transaction on");
  if (clearAll_ && !db.exec("DELETE FROM prefs")) return abort("clearing");

  // The prepares need no check here: step() on a statement that failed to prepare returns the
  // prepare's error, and the loop aborts on it.
  SqliteStatement read = db.prepare("SELECT type, value FROM prefs WHERE key = ?1");
  SqliteStatement upsert = db.prepare(
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  SqliteStatement remove = db.prepare("DELETE FROM prefs WHERE key = ?1");
  std::map<std::string, std::optional<PrefValue>, std::less<>> written;
  for (const auto& [key, change] : pending_) {
    // A copy, so pending_ keeps this process's own value. After a rollback the next save merges it
    // afresh against what the file holds then.
    std::optional<PrefValue> value = change;
    if (value && std::holds_alternative<int>(*value)) {
      read.reset();
      read.bind(1, key);
      int rc = read.step();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        db.fail(rc);
        return abort("reading '" + key + "' from");
      }
      std::optional<long long> stored;
      // Both the type column and the storage class must say integer; otherwise stored stays empty
      // and merged() returns our value.
      if (rc == SQLITE_ROW && read.columnType(0) == SQLITE_TEXT && read.columnText(0) == "int" &&
          read.columnType(1) == SQLITE_INTEGER) {
        stored = read.columnInt(1);
      }
      value = merged(key, std::get<int>(*value), stored);
    }
    SqliteStatement& stmt = value ? upsert : remove;
    // SQLite refuses to bind to a statement that has been stepped and not reset, and these are
    // reused for each key.
    stmt.reset();
    stmt.bind(1, key);
    if (value) {
      stmt.bind(2, prefTypeName(prefTypeOf(*value)));
      if (const int* i = std::get_if<int>(&*value)) {
        // The cast picks the integer overload; a plain int would be ambiguous between long long
        // and double.
        stmt.bind(3, static_cast<long long>(*i));
      } else if (const float* f = std::get_if<float>(&*value)) {
        // A NaN binds as NULL in SQLite; readRows turns NULL back into NaN.
        if (std::isnan(*f)) {
          stmt.bindNull(3);
        } else {
          stmt.bind(3, static_cast<double>(*f));
        }
      } else {
        stmt.bind(3, std::get<std::string>(*value));
      }
    }
    int rc = stmt.step();
    if (rc != SQLITE_DONE) {
      db.fail(rc);
      return abort("writing '" + key + "' to");
    }
    written.emplace(key, std::move(value));
  }
  // The read statement may still stand on a row, which would hold its shared lock past the COMMIT,
  // so the statements are finalized first.
  read = SqliteStatement();
  upsert = SqliteStatement();
  remove = SqliteStatement();
  if (!db.exec("COMMIT")) return abort("committing");

  // From here on the commit has succeeded, and memory may follow the file. The wipe comes first so
  // that keys written after deleteAll() get their base back in the loop.
  if (clearAll_) synced_.clear();
  for (auto& [key, value] : written) {
    if (value) {
      values_.insert_or_assign(key, *value);  // a merged counter now reads the combined value
      synced_.insert_or_assign(key, std::move(*value));
    } else {
      synced_.erase(key);
    }
  }
  pending_.clear();
  clearAll_ = false;
  lastSaveError_.clear();
  return true;
}

}  // namespace platform
