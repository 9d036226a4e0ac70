// The store keeps every value in memory and treats the file as a journal of commits: the file
// is read once when the store opens and written only by save(). That is what lets reads and
// writes cost nothing in a frame, and what makes a damaged file recoverable: nothing reads it
// after it has been set aside.
//
// File layout: one table prefs(key, type, value), user_version 1. The type column is explicit
// ("int", "float", "string") rather than left to SQLite's storage classes, so that a float that
// happens to be whole stays a float and a string of digits stays a string.

#include "platform/prefs/preferences.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_database.h"

namespace platform {

namespace {

constexpr int kFormatVersion = 1;

Preferences* gInstance = nullptr;

std::optional<PrefType> parseTypeName(std::string_view name) {
  if (name == "int") return PrefType::Int;
  if (name == "float") return PrefType::Float;
  if (name == "string") return PrefType::String;
  return std::nullopt;
}

// What became of an attempt to read the file.
enum class LoadResult {
  Loaded,
  Damaged,      // not a readable database: set aside
  Unavailable,  // cannot be opened now (permissions, another program): memory only
  ReadOnly,     // readable, but this build must not write it (newer version, foreign table)
};

struct LoadOutcome {
  LoadResult result = LoadResult::Loaded;
  std::string reason;
};

LoadOutcome fromError(const SqliteError& error, std::string_view doing) {
  LoadOutcome out;
  out.result = error.damaged() ? LoadResult::Damaged : LoadResult::Unavailable;
  out.reason = std::string(doing) + ": " + error.message;
  return out;
}

LoadOutcome createSchema(SqliteDatabase& db, bool setVersion) {
  if (!db.exec("BEGIN IMMEDIATE") ||
      !db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)") ||
      (setVersion && !db.exec("PRAGMA user_version = 1")) || !db.exec("COMMIT")) {
    SqliteError error = db.error();
    db.exec("ROLLBACK");
    return fromError(error, "creating the table");
  }
  return {};
}

// A stored value for a log line: numbers as they are, text quoted, short and printable.
std::string describeStored(const SqliteStatement& rows, int column) {
  switch (rows.columnType(column)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_INTEGER:
      return std::to_string(rows.columnInt(column));
    case SQLITE_FLOAT: {
      char text[64];
      std::snprintf(text, sizeof text, "%.17g", rows.columnDouble(column));
      return text;
    }
    case SQLITE_BLOB:
      return "a blob";
    default:
      break;
  }
  std::string raw = rows.columnText(column);
  std::string out = "'";
  for (std::size_t i = 0; i < raw.size() && i < 40; ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (raw.size() > 40) out += "...";
  return out + "'";
}

// One entry of the file as its type column says, or why it cannot be read as that.
std::optional<PrefValue> readValue(const SqliteStatement& rows, PrefType type, std::string& why) {
  int storage = rows.columnType(2);
  switch (type) {
    case PrefType::Int: {
      long long v = rows.columnInt(2);
      if (storage != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
        why = "not a 32-bit integer";
        return std::nullopt;
      }
      return static_cast<int>(v);
    }
    case PrefType::Float:
      // SQLite cannot hold a NaN and stores NULL for it; see save().
      if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
        return static_cast<float>(rows.columnDouble(2));
      }
      why = "not a number";
      return std::nullopt;
    case PrefType::String:
      if (storage != SQLITE_TEXT) {
        why = "not text";
        return std::nullopt;
      }
      return rows.columnText(2);
  }
  return std::nullopt;
}

// Reads every entry it can; an entry it cannot is logged and skipped, the others kept.
LoadOutcome readRows(SqliteDatabase& db, const std::string& file, const PrefSchema& schema,
                     std::map<std::string, PrefValue, std::less<>>& out) {
  SqliteStatement rows = db.prepare("SELECT key, type, value FROM prefs");
  int rc;
  while ((rc = rows.step()) == SQLITE_ROW) {
    auto skip = [&](const std::string& entry, const std::string& why) {
      log::warning("Preferences: " + file + ": skipped " + entry + " (value " +
                   describeStored(rows, 2) + ": " + why +
                   "); the game's default applies to it, the rest of the save is kept");
    };
    if (rows.columnType(0) != SQLITE_TEXT) {
      skip("an entry with the key " + describeStored(rows, 0), "the key is not text");
      continue;
    }
    std::string key = rows.columnText(0);
    std::string entry = "'" + key + "'";
    std::optional<PrefType> type;
    if (rows.columnType(1) == SQLITE_TEXT) type = parseTypeName(rows.columnText(1));
    if (!type) {
      skip(entry, "unknown type " + describeStored(rows, 1));
      continue;
    }
    std::string why;
    std::optional<PrefValue> value = readValue(rows, *type, why);
    if (!value) {
      skip(entry, std::string(prefTypeName(*type)) + " entry that is " + why);
      continue;
    }
    if (schema.typeOf) {
      if (std::optional<PrefType> wanted = schema.typeOf(key); wanted && *wanted != *type) {
        skip(entry, "stored as " + std::string(prefTypeName(*type)) + ", the game reads " +
                        std::string(prefTypeName(*wanted)));
        continue;
      }
    }
    out[key] = std::move(*value);
  }
  if (rc != SQLITE_DONE) return fromError(db.fail(rc), "reading the values");
  return {};
}

// Reads the file: checks it, adds our table when it has none, and reads what it holds.
LoadOutcome load(SqliteDatabase& db, const std::string& file, const PrefSchema& schema,
                 bool readOnly, std::map<std::string, PrefValue, std::less<>>& out) {
  if (!db.ok()) return fromError(db.error(), "opening");
  // A truncated or scribbled-on file can pass the header check and fail pages later; check the
  // whole file now rather than lose a save to it mid-game. The file is small.
  SqliteStatement check = db.prepare("PRAGMA quick_check");
  int rc = check.step();
  if (rc != SQLITE_ROW) return fromError(db.fail(rc), "checking");
  if (std::string verdict = check.columnText(0); verdict != "ok") {
    return {LoadResult::Damaged, "integrity check: " + verdict};
  }
  check = SqliteStatement();

  SqliteStatement version = db.prepare("PRAGMA user_version");
  rc = version.step();
  if (rc != SQLITE_ROW) return fromError(db.fail(rc), "reading the format version");
  const long long fileVersion = version.columnInt(0);
  version = SqliteStatement();

  // Other tables are someone else's business: kept as they are, never read.
  SqliteStatement columns = db.prepare("SELECT name FROM pragma_table_info('prefs')");
  std::set<std::string> columnNames;
  while ((rc = columns.step()) == SQLITE_ROW) columnNames.insert(columns.columnText(0));
  if (rc != SQLITE_DONE) return fromError(db.fail(rc), "reading the columns");
  columns = SqliteStatement();

  LoadOutcome outcome;
  if (fileVersion > kFormatVersion) {
    outcome = {LoadResult::ReadOnly, "it was written by a newer version of the game (format " +
                                         std::to_string(fileVersion) + ", this build reads " +
                                         std::to_string(kFormatVersion) +
                                         "); it is read but left unchanged"};
  }
  if (columnNames.empty()) {
    if (outcome.result != LoadResult::Loaded || readOnly) return outcome;
    return createSchema(db, fileVersion == 0);
  }
  // Extra columns are kept; saves name the three they write.
  for (const char* needed : {"key", "type", "value"}) {
    if (!columnNames.contains(needed)) {
      if (outcome.result != LoadResult::Loaded) return outcome;
      return {LoadResult::ReadOnly,
              "its table 'prefs' has no column '" + std::string(needed) +
                  "', so it is not a save this build can use; it is left unchanged"};
    }
  }
  LoadOutcome rows = readRows(db, file, schema, out);
  if (rows.result != LoadResult::Loaded) {
    out.clear();
    return rows;
  }
  return outcome;
}

// Why a save failed, in words a player can act on.
std::string describeFailure(const SqliteError& error) {
  switch (error.code & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "the save file or its folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program is writing the save file";
    case SQLITE_CANTOPEN:
      return "the save file could not be opened for writing";
    case SQLITE_IOERR:
      return "the disk could not be written";
    default:
      return "the save file could not be written";
  }
}

std::string timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames the file (and any journal SQLite left beside it, which would otherwise be replayed
// into the fresh file) to a name no earlier set-aside uses. Returns the new name of the file.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::string base = file.string() + ".damaged-" + timestamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    log::error("Preferences: could not move the damaged file " + file.string() +
               " aside: " + ec.message());
    return std::nullopt;
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = file.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
  }
  return target;
}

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
  synced_ = values_;
}

Preferences::~Preferences() {
  save();
  if (gInstance == this) gInstance = nullptr;
}

void Preferences::openFile() {
  const std::string file = path_.string();
  if (access_ == PrefAccess::ReadOnly) {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;  // nothing saved yet: all defaults
    SqliteDatabase db(path_, true);
    LoadOutcome outcome = load(db, file, schema_, true, values_);
    if (outcome.result == LoadResult::Damaged || outcome.result == LoadResult::Unavailable) {
      log::error("Preferences: cannot read " + file + " (" + outcome.reason + ")");
      values_.clear();
    } else if (outcome.result == LoadResult::ReadOnly) {
      log::warning("Preferences: " + file + ": " + outcome.reason);
    }
    return;
  }

  auto db = std::make_unique<SqliteDatabase>(path_);
  LoadOutcome outcome = load(*db, file, schema_, false, values_);
  if (outcome.result == LoadResult::Damaged) {
    db.reset();
    setAside_ = setAside(path_);
    if (!setAside_) {
      saveBlocked_ = "the save file " + file + " is damaged (" + outcome.reason +
                     ") and could not be moved aside";
      log::error("Preferences: " + saveBlocked_ + "; keeping values in memory only this run");
      return;
    }
    log::warning("Preferences: " + file + " was damaged (" + outcome.reason + "); moved it to " +
                 setAside_->string() + " and started from defaults");
    db = std::make_unique<SqliteDatabase>(path_);
    outcome = load(*db, file, schema_, false, values_);
  }
  switch (outcome.result) {
    case LoadResult::Loaded:
      db_ = std::move(db);
      return;
    case LoadResult::ReadOnly:
      // Values are kept for this run; the file is never written.
      saveBlocked_ = "the save file " + file + " is not changed by this build: " + outcome.reason;
      log::warning("Preferences: " + saveBlocked_ + "; progress of this run is not saved");
      return;
    case LoadResult::Damaged:
    case LoadResult::Unavailable:
      break;
  }
  saveBlocked_ = "the save file " + file + " cannot be used (" + outcome.reason + ")";
  log::error("Preferences: " + saveBlocked_ + "; keeping values in memory only this run");
  values_.clear();
}

Preferences& Preferences::instance() {
  if (gInstance) return *gInstance;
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

Preferences::Scope::Scope(Preferences& store) : previous_(gInstance) {
  gInstance = &store;
}

Preferences::Scope::~Scope() {
  gInstance = previous_;
}

void Preferences::warnWrongType(std::string_view key, PrefType wanted) const {
  if (!warnedTypes_.insert(std::string(key)).second) return;
  auto it = values_.find(key);
  PrefEntry entry{std::string(key), prefTypeOf(it->second), it->second};
  log::warning("Preferences: '" + entry.key + "' holds the " +
               std::string(prefTypeName(entry.type)) + " '" + entry.valueText().substr(0, 40) +
               "' but is read as " + std::string(prefTypeName(wanted)) +
               "; the reader's default applies");
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  if (!v) warnWrongType(key, PrefType::Int);
  return v ? *v : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  if (!v) warnWrongType(key, PrefType::Float);
  return v ? *v : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  if (!v) warnWrongType(key, PrefType::String);
  return v ? *v : std::string(defaultValue);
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
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::deleteAll() {
  values_.clear();
  pending_.clear();
  clearAll_ = true;
}

std::vector<PrefEntry> Preferences::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, prefTypeOf(value), value});
  return out;
}

bool Preferences::fail(std::string reason) {
  if (reason != lastSaveError_) {
    log::error("Preferences: progress could not be saved: " + reason +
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
      result = *stored + (static_cast<long long>(ours) - *baseInt);
      break;
    case PrefMergeKind::Max:
      result = std::max<long long>(*stored, ours);
      break;
  }
  return static_cast<int>(std::clamp<long long>(result, rule.min, rule.max));
}

bool Preferences::save() {
  if (access_ == PrefAccess::ReadOnly || (!db_ && path_.empty())) {
    pending_.clear();
    clearAll_ = false;
    return true;
  }
  if (!hasPendingChanges()) {
    lastSaveError_.clear();
    return true;
  }
  if (!db_) return fail(saveBlocked_);

  SqliteDatabase& db = *db_;
  auto abort = [&](std::string_view doing) {
    SqliteError error = db.error();
    db.exec("ROLLBACK");
    return fail(describeFailure(error) + " (" + std::string(doing) + " " + path_.string() + ": " +
                error.message + ")");
  };

  // IMMEDIATE takes the write lock before the first read, so the values merged below cannot
  // change under this transaction.
  if (!db.exec("BEGIN IMMEDIATE")) return abort("starting the transaction on");
  if (clearAll_ && !db.exec("DELETE FROM prefs")) return abort("clearing");

  SqliteStatement read = db.prepare("SELECT type, value FROM prefs WHERE key = ?1");
  SqliteStatement upsert = db.prepare(
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  SqliteStatement remove = db.prepare("DELETE FROM prefs WHERE key = ?1");
  std::map<std::string, std::optional<PrefValue>, std::less<>> written;
  for (const auto& [key, change] : pending_) {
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
      if (rc == SQLITE_ROW && read.columnType(0) == SQLITE_TEXT && read.columnText(0) == "int" &&
          read.columnType(1) == SQLITE_INTEGER) {
        stored = read.columnInt(1);
      }
      value = merged(key, std::get<int>(*value), stored);
    }
    SqliteStatement& stmt = value ? upsert : remove;
    stmt.reset();
    stmt.bind(1, key);
    if (value) {
      stmt.bind(2, prefTypeName(prefTypeOf(*value)));
      if (const int* i = std::get_if<int>(&*value)) {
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
  read = SqliteStatement();
  upsert = SqliteStatement();
  remove = SqliteStatement();
  if (!db.exec("COMMIT")) return abort("committing");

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
