/*
 * Loads a preference database into a map and decides how far the file can be used. load() goes
 * from the general to the particular: integrity of the whole file, format version, columns, then
 * rows, so no value is taken from a file that fails an earlier check. A missing table is created
 * only where writing is allowed. The remaining functions word an SQLite error in plain English and
 * rename a damaged file, with its side files, out of the way.
 */
#include "platform/prefs/pref_file.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>

#include "platform/core/log.h"

namespace platform::pref_file {

namespace {

std::optional<PrefType> parseTypeName(std::string_view name) {
  if (name == "int") return PrefType::Int;
  if (name == "float") return PrefType::Float;
  if (name == "string") return PrefType::String;
  return std::nullopt;
}

LoadOutcome fromError(const SqliteError& error, std::string_view doing) {
  LoadOutcome out;
  out.result = error.damaged() ? LoadResult::Damaged : LoadResult::Unavailable;
  out.reason = std::string(doing) + ": " + error.message;
  return out;
}

LoadOutcome createSchema(SqliteDatabase& db, bool setVersion) {
  // IMMEDIATE takes the write lock at the start, so a competing writer shows up before anything is
  // changed. The table and the version number are then committed together or not at all.
  if (!db.exec("BEGIN IMMEDIATE") ||
      !db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)") ||
      (setVersion && !db.exec("PRAGMA user_version = 1")) || !db.exec("COMMIT")) {
    // Copied before the ROLLBACK, so the outcome of the rollback cannot hide the original cause.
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
  // Counts bytes, not characters: a two-byte letter such as é comes out as \xc3\xa9. The backslash
  // is escaped too, so an escape cannot be confused with stored text.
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
  // The value column is declared without a type, so SQLite keeps whatever storage class was
  // written and it has to be checked against the type column here.
  int storage = rows.columnType(2);
  switch (type) {
    case PrefType::Int: {
      // Narrowed only after the range check: 2147483648 is refused instead of wrapping to a
      // negative int.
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
      // Whole numbers are accepted as well, so a stored integer 3 reads as 3.0f.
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
    // Describes the row the statement stands on, so it must be called before the next step().
    auto skip = [&](const std::string& entry, const std::string& why) {
      log::warning("Preferences: " + file + ": skipped " + entry + " (value " +
                   describeStored(rows, 2) + ": " + why +
                   "); the game's default applies to it, the rest of the save is kept");
    };
    // Declaring the column TEXT does not guarantee text: SQLite stores a blob there unchanged.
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
    // Without typeOf, or when it has no answer for the key, the entry keeps its stored type. A
    // known key must match exactly: an int is not converted for a game that reads a float.
    if (schema.typeOf) {
      if (std::optional<PrefType> wanted = schema.typeOf(key); wanted && *wanted != *type) {
        skip(entry, "stored as " + std::string(prefTypeName(*type)) + ", the game reads " +
                        std::string(prefTypeName(*wanted)));
        continue;
      }
    }
    out[key] = std::move(*value);
  }
  // The loop also ends on an error, with the earlier rows already in out; load() clears them.
  if (rc != SQLITE_DONE) return fromError(db.fail(rc), "reading the values");
  return {};
}

}  // namespace

// On success the rows are added to out, also for a newer format that is reported as ReadOnly.
// Single entries that were skipped do not change the result.
LoadOutcome load(SqliteDatabase& db, const std::string& file, const PrefSchema& schema,
                 bool readOnly, std::map<std::string, PrefValue, std::less<>>& out) {
  if (!db.ok()) return fromError(db.error(), "opening");
  // A truncated or scribbled-on file can pass the header check and fail pages later; check the
  // whole file now rather than lose a save to it mid-game. The file is small.
  SqliteStatement check = db.prepare("PRAGMA quick_check");
  int rc = check.step();
  if (rc != SQLITE_ROW) return fromError(db.fail(rc), "checking");
  // One row is enough: a sound file gives just "ok", otherwise the first row already names a
  // problem.
  if (std::string verdict = check.columnText(0); verdict != "ok") {
    return {LoadResult::Damaged, "integrity check: " + verdict, ""};
  }
  // A statement stopped on a row keeps its read transaction open, so it is let go before
  // createSchema may need to write.
  check = SqliteStatement();

  SqliteStatement version = db.prepare("PRAGMA user_version");
  rc = version.step();
  if (rc != SQLITE_ROW) return fromError(db.fail(rc), "reading the format version");
  const long long fileVersion = version.columnInt(0);
  version = SqliteStatement();

  // Other tables are someone else's business: kept as they are, never read.
  SqliteStatement columns = db.prepare("SELECT name FROM pragma_table_info('prefs')");
  // A missing table gives no rows rather than an error, so an empty set means there is no prefs
  // table.
  std::set<std::string> columnNames;
  while ((rc = columns.step()) == SQLITE_ROW) columnNames.insert(columns.columnText(0));
  if (rc != SQLITE_DONE) return fromError(db.fail(rc), "reading the columns");
  columns = SqliteStatement();

  LoadOutcome outcome;
  // Only noted here, not returned: the rows are still read below, and this outcome goes back with
  // them.
  if (fileVersion > kFormatVersion) {
    outcome = {LoadResult::ReadOnly,
               "it was written by a newer version of the game (format " +
                   std::to_string(fileVersion) + ", this build reads " +
                   std::to_string(kFormatVersion) + "); it is read but left unchanged",
               "the save is from a newer version of the game"};
  }
  if (columnNames.empty()) {
    // A newer file or a read-only open gets no table; the caller then receives an empty set of
    // preferences.
    if (outcome.result != LoadResult::Loaded || readOnly) return outcome;
    // Version 0 is SQLite's value for a file that never set one; a number already present is left
    // alone.
    return createSchema(db, fileVersion == 0);
  }
  // Extra columns are kept; saves name the three they write.
  for (const char* needed : {"key", "type", "value"}) {
    if (!columnNames.contains(needed)) {
      // For a newer format the version explains the unfamiliar layout better than the missing
      // column does, so that reason is kept.
      if (outcome.result != LoadResult::Loaded) return outcome;
      return {LoadResult::ReadOnly,
              "its table 'prefs' has no column '" + std::string(needed) +
                  "', so it is not a save this build can use; it is left unchanged",
              "the save file has a layout this version cannot write"};
    }
  }
  LoadOutcome rows = readRows(db, file, schema, out);
  if (rows.result != LoadResult::Loaded) {
    // Half a save must not pass for a whole one.
    out.clear();
    return rows;
  }
  return outcome;
}

std::string describeFailure(const SqliteError& error) {
  // Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
  // 0xff is 10, SQLITE_IOERR.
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

namespace {

// UTC keeps the names in order across time zone and daylight saving changes.
std::string timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::string base = file.string() + ".damaged-" + timestamp();
  fs::path target = base;
  std::error_code ec;
  // A rename can replace an existing file, so a free name is found first. A second file set aside
  // within the same second gets "-2", the next "-3".
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    log::error("Preferences: could not move the damaged file " + file.string() +
               " aside: " + ec.message());
    return std::nullopt;
  }
  // SQLite finds these files by name, so one left behind could be applied to a new database at the
  // old path. They take the new name as well, to stay with their database; a failure here does not
  // change the result.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = file.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
  }
  return target;
}

}  // namespace platform::pref_file
