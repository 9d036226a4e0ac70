#pragma once
// The persistent preference store: integer, float and string values by key, kept in one SQLite
// file in the player's data directory.
//
// Reads and writes go to memory at once; save() commits every change made since the last save
// in one transaction. Destroying the store commits too, so a clean quit keeps every write even
// without an explicit save. Nothing here throws and no input crashes the store.
//
// Progress is repaired, never reset. An entry that cannot be read as its type (a NULL or text
// "int", a float key holding a string) is skipped alone, logged with its key and value, and the
// reader's default applies; the rest of the save is kept. Extra tables and columns are left as
// they are. A save written by a newer version of the game is read but never written: every
// save() then fails with the reason, so the player hears that progress is not kept. Only a file
// that is not a readable SQLite database at all is renamed aside (kept for inspection).
//
// Two games on one save: each save() is one BEGIN IMMEDIATE transaction, so one writer at a
// time, and it writes only the keys this process changed; a key another game stored meanwhile
// is never overwritten with a stale copy of it. For the counters the game declares in its
// schema (coins, say) the change is applied as a difference against what the file holds at
// save time, so two games that each earn coins end with the sum of their earnings; a progress
// value declared as Max keeps the higher of the two.
//
// Reaching the store: the app creates one Preferences for the run and publishes it with
// Preferences::setInstance(); game code calls Preferences::instance() wherever it needs a
// value. Tests publish their own store with a Preferences::Scope. All calls belong to the main
// thread.

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class PrefType { Int, Float, String };

// "int", "float", "string".
std::string_view prefTypeName(PrefType type);

using PrefValue = std::variant<int, float, std::string>;

PrefType prefTypeOf(const PrefValue& value);

// One stored value, for listings such as the app's --prefs print.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  PrefValue value;
  // The value as text: integers in decimal, floats with enough digits to read back exactly,
  // strings as they are.
  std::string valueText() const;
};

// What a read gives instead of a stored value that a read rule refuses: this value, or, when
// empty, the reader's own default.
struct PrefCorrection {
  std::optional<PrefValue> value;
};

// A check of each stored value a read finds: nullopt lets the value through, a correction
// replaces it. The store knows nothing of what the values mean; the game installs the rule.
using PrefReadRule =
    std::function<std::optional<PrefCorrection>(std::string_view key, const PrefValue& stored)>;

// How a changed int key meets a value another process stored since this one last read it.
enum class PrefMergeKind {
  Replace,  // this process's value wins
  Sum,      // this process's change is added to the stored value
  Max,      // the higher of the two is kept (progress that only rises)
};

struct PrefMerge {
  PrefMergeKind kind = PrefMergeKind::Replace;
  // A merged result is clamped into [min, max], so two large balances never wrap.
  int min = INT_MIN;
  int max = INT_MAX;
};

// What the game knows about its keys. Either function may be left empty.
struct PrefSchema {
  // The type the game reads the key as; nullopt for a key it does not know. A stored entry of
  // another type is skipped at load (logged) as if absent.
  std::function<std::optional<PrefType>(std::string_view key)> typeOf;
  std::function<PrefMerge(std::string_view key)> mergeOf;
};

enum class PrefAccess {
  ReadWrite,
  // Looks without touching: the file is opened read-only (not created when absent), a bad file
  // is only reported, and save() writes nothing.
  ReadOnly,
};

class SqliteDatabase;

class Preferences {
 public:
  // The file the store keeps inside its data directory.
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // A store that lives in memory only; save() does nothing. For tests and as a last resort.
  Preferences();
  // Opens (or creates) <dataDirectory>/prefs.sqlite. The directory must exist (see
  // data_directory.h). Never fails: see the header comment for what happens to a bad file.
  explicit Preferences(const std::filesystem::path& dataDirectory,
                       PrefAccess access = PrefAccess::ReadWrite, PrefSchema schema = {});
  // Commits what is pending, then closes the file.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // The process-wide store. When the app has published none, a memory-only store stands in
  // (and a warning is logged once), so game code never has to test for it.
  static Preferences& instance();
  // Publishes a store (nullptr withdraws it). The caller keeps ownership and must withdraw it
  // before destroying it.
  static void setInstance(Preferences* store);

  // Publishes a store for the lifetime of the scope, then restores the previous one.
  class Scope {
   public:
    explicit Scope(Preferences& store);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Preferences* previous_;
  };

  // Installs the rule every read applies (an empty rule reads values as stored). A value the
  // rule corrects is logged once per key and value; the stored value itself is left alone until
  // something writes the key, so looking never changes the file.
  void setReadRule(PrefReadRule rule);

  // Reads return the caller's default when the key is absent or holds another type (the latter
  // is logged once per key), and what the read rule answers for a value it refuses.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  // Writes replace any earlier value of the key, whatever its type.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  std::optional<PrefType> typeOf(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Every stored value, ordered by key.
  std::vector<PrefEntry> entries() const;

  // Commits every change since the last save in one transaction. Returns false (and logs) when
  // the file could not be written; the changes stay pending for the next save, and
  // lastSaveError() says why until a save succeeds.
  bool save();
  // Empty when the last save succeeded (or none was needed); otherwise the reason, short and in
  // words a player can read ("the disk is full", ...). The log has the details.
  const std::string& lastSaveError() const { return lastSaveError_; }
  // Non-empty when this store can never write its file this run (a save from a newer version,
  // a file another program holds, ...): the reason every save() gives.
  const std::string& saveBlockedReason() const { return saveBlocked_; }

  // True when values are backed by a file.
  bool persistent() const { return db_ != nullptr; }
  // The store's file; empty for a memory-only store.
  const std::filesystem::path& filePath() const { return path_; }
  // Where a damaged file was moved when this store opened, if it had to.
  const std::optional<std::filesystem::path>& setAsidePath() const { return setAside_; }
  bool hasPendingChanges() const { return clearAll_ || !pending_.empty(); }

 private:
  void write(std::string_view key, PrefValue value);
  // The stored value of key as T after the read rule, or nullopt for the reader's default.
  template <class T>
  std::optional<T> read(std::string_view key) const;
  void openFile();
  // Records a failed save: reason in a player's words, detail (what, where) for the log.
  bool fail(std::string reason, std::string_view detail);
  // The value to store for a changed int key, given what the file holds now.
  int merged(const std::string& key, int ours, std::optional<long long> stored) const;
  void warnWrongType(std::string_view key, PrefType wanted) const;

  std::filesystem::path path_;
  std::optional<std::filesystem::path> setAside_;
  std::unique_ptr<SqliteDatabase> db_;
  PrefAccess access_ = PrefAccess::ReadWrite;
  PrefSchema schema_;
  std::string saveBlocked_;
  std::string lastSaveError_;
  std::map<std::string, PrefValue, std::less<>> values_;
  // What the file held for each key when this store last read or wrote it: the base a merge
  // measures this process's change from.
  std::map<std::string, PrefValue, std::less<>> synced_;
  mutable std::set<std::string, std::less<>> warnedTypes_;
  // Changes not yet committed: a value to write, or nullopt for a deletion.
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
  bool clearAll_ = false;
  PrefReadRule readRule_;
  // "key=value" of every correction already logged.
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
