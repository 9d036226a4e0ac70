// The store keeps every value in memory and treats the file as a journal of commits: the file
// is read once when the store opens and written only by save(). That is what lets reads and
// writes cost nothing in a frame, and what makes a damaged file recoverable: nothing reads it
// after it has been set aside.
//
// File layout: one table prefs(key, type, value), user_version 1. The type column is explicit
// ("int", "float", "string") rather than left to SQLite's storage classes, so that a float that
// happens to be whole stays a float and a string of digits stays a string.

#include "platform/prefs/preferences.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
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
enum class LoadResult { Loaded, Damaged, Unavailable };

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

LoadOutcome damaged(std::string reason) {
  return {LoadResult::Damaged, std::move(reason)};
}

LoadOutcome createSchema(SqliteDatabase& db) {
  if (!db.exec("BEGIN IMMEDIATE") ||
      !db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)") ||
      !db.exec("PRAGMA user_version = 1") || !db.exec("COMMIT")) {
    SqliteError error = db.error();
    db.exec("ROLLBACK");
    return fromError(error, "creating the table");
  }
  return {};
}

// Checks that the file holds exactly our table, in our format version.
LoadOutcome checkSchema(SqliteDatabase& db, bool& empty) {
  SqliteStatement tables = db.prepare("SELECT type, name FROM sqlite_master");
  std::vector<std::string> names;
  int rc;
  while ((rc = tables.step()) == SQLITE_ROW) {
    if (tables.columnText(0) == "table") names.push_back(tables.columnText(1));
  }
  if (rc != SQLITE_DONE) return fromError(db.fail(rc), "reading the schema");
  empty = names.empty();
  if (empty) return {};
  if (names.size() != 1 || names[0] != "prefs") {
    return damaged("wrong schema: expected the single table 'prefs'");
  }

  SqliteStatement version = db.prepare("PRAGMA user_version");
  rc = version.step();
  if (rc != SQLITE_ROW) return fromError(db.fail(rc), "reading the format version");
  if (version.columnInt(0) != kFormatVersion) {
    return damaged("wrong schema: format version " + std::to_string(version.columnInt(0)));
  }

  SqliteStatement columns = db.prepare("SELECT name FROM pragma_table_info('prefs')");
  std::vector<std::string> columnNames;
  while ((rc = columns.step()) == SQLITE_ROW) columnNames.push_back(columns.columnText(0));
  if (rc != SQLITE_DONE) return fromError(db.fail(rc), "reading the columns");
  if (columnNames != std::vector<std::string>{"key", "type", "value"}) {
    return damaged("wrong schema: table 'prefs' does not have the columns key, type, value");
  }
  return {};
}

LoadOutcome readRows(SqliteDatabase& db, std::map<std::string, PrefValue, std::less<>>& out) {
  SqliteStatement rows = db.prepare("SELECT key, type, value FROM prefs");
  int rc;
  while ((rc = rows.step()) == SQLITE_ROW) {
    if (rows.columnType(0) != SQLITE_TEXT) return damaged("an entry has a key that is not text");
    std::string key = rows.columnText(0);
    std::string entry = "entry '" + key + "': ";
    std::optional<PrefType> type;
    if (rows.columnType(1) == SQLITE_TEXT) type = parseTypeName(rows.columnText(1));
    if (!type) return damaged(entry + "unknown type");
    int storage = rows.columnType(2);
    switch (*type) {
      case PrefType::Int: {
        long long v = rows.columnInt(2);
        if (storage != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
          return damaged(entry + "value is not a 32-bit integer");
        }
        out[key] = static_cast<int>(v);
        break;
      }
      case PrefType::Float:
        // SQLite cannot hold a NaN and stores NULL for it; see save().
        if (storage == SQLITE_NULL) {
          out[key] = std::numeric_limits<float>::quiet_NaN();
        } else if (storage == SQLITE_FLOAT) {
          out[key] = static_cast<float>(rows.columnDouble(2));
        } else {
          return damaged(entry + "value is not a number");
        }
        break;
      case PrefType::String:
        if (storage != SQLITE_TEXT) return damaged(entry + "value is not text");
        out[key] = rows.columnText(2);
        break;
    }
  }
  if (rc != SQLITE_DONE) return fromError(db.fail(rc), "reading the values");
  return {};
}

LoadOutcome load(SqliteDatabase& db, std::map<std::string, PrefValue, std::less<>>& out) {
  if (!db.ok()) return fromError(db.error(), "opening");
  // A truncated or scribbled-on file can pass the header check and fail pages later; check the
  // whole file now rather than lose a save to it mid-game. The file is small.
  SqliteStatement check = db.prepare("PRAGMA quick_check");
  int rc = check.step();
  if (rc != SQLITE_ROW) return fromError(db.fail(rc), "checking");
  if (std::string verdict = check.columnText(0); verdict != "ok") {
    return damaged("integrity check: " + verdict);
  }
  check = SqliteStatement();

  bool empty = false;
  if (LoadOutcome schema = checkSchema(db, empty); schema.result != LoadResult::Loaded) {
    return schema;
  }
  if (empty) return createSchema(db);
  LoadOutcome rows = readRows(db, out);
  if (rows.result != LoadResult::Loaded) out.clear();
  return rows;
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

Preferences::Preferences(const std::filesystem::path& dataDirectory)
    : path_(dataDirectory / kFileName) {
  openFile();
}

Preferences::~Preferences() {
  save();
  if (gInstance == this) gInstance = nullptr;
}

void Preferences::openFile() {
  auto db = std::make_unique<SqliteDatabase>(path_);
  LoadOutcome outcome = load(*db, values_);
  if (outcome.result == LoadResult::Damaged) {
    db.reset();
    setAside_ = setAside(path_);
    if (!setAside_) {
      log::error("Preferences: " + path_.string() + " is damaged (" + outcome.reason +
                 "); keeping values in memory only this run");
      return;
    }
    log::warning("Preferences: " + path_.string() + " was damaged (" + outcome.reason +
                 "); moved it to " + setAside_->string() + " and started from defaults");
    db = std::make_unique<SqliteDatabase>(path_);
    outcome = load(*db, values_);
  }
  if (outcome.result != LoadResult::Loaded) {
    log::error("Preferences: cannot use " + path_.string() + " (" + outcome.reason +
               "); keeping values in memory only this run");
    values_.clear();
    return;
  }
  db_ = std::move(db);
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

void Preferences::setReadRule(PrefReadRule rule) {
  readRule_ = std::move(rule);
}

template <class T>
std::optional<T> Preferences::read(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  const PrefValue* value = &it->second;
  std::optional<PrefCorrection> correction;
  if (readRule_) correction = readRule_(key, *value);
  if (correction) {
    std::string stored = PrefEntry{std::string(key), prefTypeOf(*value), *value}.valueText();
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
  if (!v) return std::nullopt;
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

bool Preferences::save() {
  if (!db_) {
    pending_.clear();
    clearAll_ = false;
    return true;
  }
  if (!hasPendingChanges()) return true;

  SqliteDatabase& db = *db_;
  auto abort = [&](std::string_view doing) {
    SqliteError error = db.error();
    db.exec("ROLLBACK");
    log::warning("Preferences: could not save to " + path_.string() + " (" + std::string(doing) +
                 ": " + error.message + "); will retry at the next save");
    return false;
  };

  if (!db.exec("BEGIN IMMEDIATE")) return abort("starting the transaction");
  if (clearAll_ && !db.exec("DELETE FROM prefs")) return abort("clearing");

  SqliteStatement upsert = db.prepare(
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  SqliteStatement remove = db.prepare("DELETE FROM prefs WHERE key = ?1");
  for (const auto& [key, change] : pending_) {
    SqliteStatement& stmt = change ? upsert : remove;
    stmt.reset();
    stmt.bind(1, key);
    if (change) {
      stmt.bind(2, prefTypeName(prefTypeOf(*change)));
      if (const int* i = std::get_if<int>(&*change)) {
        stmt.bind(3, static_cast<long long>(*i));
      } else if (const float* f = std::get_if<float>(&*change)) {
        // A NaN binds as NULL in SQLite; readRows turns NULL back into NaN.
        if (std::isnan(*f)) {
          stmt.bindNull(3);
        } else {
          stmt.bind(3, static_cast<double>(*f));
        }
      } else {
        stmt.bind(3, std::get<std::string>(*change));
      }
    }
    int rc = stmt.step();
    if (rc != SQLITE_DONE) {
      db.fail(rc);
      return abort("writing '" + key + "'");
    }
  }
  upsert = SqliteStatement();
  remove = SqliteStatement();
  if (!db.exec("COMMIT")) return abort("committing");

  pending_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace platform
