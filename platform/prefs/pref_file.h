#pragma once
// Internal to the preference store: reading the SQLite file (what it holds, what of it can be
// used, what becomes of a file that cannot) and naming why a save failed.
//
// File layout: one table prefs(key, type, value), user_version 1. The type column is explicit
// ("int", "float", "string") rather than left to SQLite's storage classes, so that a float that
// happens to be whole stays a float and a string of digits stays a string.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/prefs/preferences.h"
#include "platform/prefs/sqlite_database.h"

namespace platform::pref_file {

constexpr int kFormatVersion = 1;

// What became of an attempt to read the file.
enum class LoadResult {
  Loaded,
  Damaged,      // not a readable database: set aside
  Unavailable,  // cannot be opened now (permissions, another program): memory only
  ReadOnly,     // readable, but this build must not write it (newer version, foreign layout)
};

struct LoadOutcome {
  LoadResult result = LoadResult::Loaded;
  std::string reason;  // for the log: what and where
  std::string brief;   // for the player, when the file is ReadOnly
};

// Reads the file: checks it, adds our table when it has none (unless readOnly), and reads
// every entry it can into out; an entry it cannot read is logged and skipped.
LoadOutcome load(SqliteDatabase& db, const std::string& file, const PrefSchema& schema,
                 bool readOnly, std::map<std::string, PrefValue, std::less<>>& out);

// Why a save failed, in words a player can act on.
std::string describeFailure(const SqliteError& error);

// Renames the file (and any journal SQLite left beside it, which would otherwise be replayed
// into the fresh file) to a name no earlier set-aside uses. Returns the new name of the file.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file);

}  // namespace platform::pref_file
