#pragma once
// The persistent preference store: integer, float and string values by key, kept in one SQLite
// file in the player's data directory.
//
// Reads and writes go to memory at once; save() commits every change made since the last save
// in one transaction. Destroying the store commits too, so a clean quit keeps every write even
// without an explicit save. Nothing here throws and no input crashes the store: a file that is
// not a readable store is renamed aside (kept for inspection), the log says so, and the store
// starts empty; a file that cannot be opened at all (permissions, locked by another process)
// leaves the store working in memory only.
//
// Reaching the store: the app creates one Preferences for the run and publishes it with
// Preferences::setInstance(); game code calls Preferences::instance() wherever it needs a
// value. Tests publish their own store with a Preferences::Scope. All calls belong to the main
// thread; there is no locking.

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

class SqliteDatabase;

class Preferences {
 public:
  // The file the store keeps inside its data directory.
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // A store that lives in memory only; save() does nothing. For tests and as a last resort.
  Preferences();
  // Opens (or creates) <dataDirectory>/prefs.sqlite. The directory must exist (see
  // data_directory.h). Never fails: see the header comment for what happens to a bad file.
  explicit Preferences(const std::filesystem::path& dataDirectory);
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

  // Reads return the caller's default when the key is absent or holds another type, and what
  // the read rule answers for a value it refuses.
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
  // the file could not be written; the changes stay pending for the next save.
  bool save();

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

  std::filesystem::path path_;
  std::optional<std::filesystem::path> setAside_;
  std::unique_ptr<SqliteDatabase> db_;
  std::map<std::string, PrefValue, std::less<>> values_;
  // Changes not yet committed: a value to write, or nullopt for a deletion.
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
  bool clearAll_ = false;
  PrefReadRule readRule_;
  // "key=value" of every correction already logged.
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
