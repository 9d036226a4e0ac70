/*
 * Exercises the SQLite-backed preference store through its public interface, and through separate
 * SQLite connections and raw bytes where the file itself has to be checked. File tests share one
 * fixture whose temporary directory holds the store; they usually let a Preferences object go out
 * of scope, which writes its pending changes, and then open another on the same directory to see
 * what was kept. Damage and lock tests prepare the file or hold a competing lock before the step
 * under test, and read the captured log afterwards. Read and instance tests use stores built
 * without a directory, which live in memory.
 */
#include "platform/prefs/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/core/log.h"
#include "prefs_test_util.h"
#include "temp_dir.h"

namespace {

using platform::PrefEntry;
using platform::Preferences;
using platform::PrefType;
using platform::PrefValue;

namespace fs = std::filesystem;

// Counts through its own read-only connection, so it sees what has reached the file and not what a
// live Preferences still holds in memory. A result of -1 means the query could not run, for
// instance because the table is absent, which keeps that case apart from an empty table's 0.
int rawRowCount(const fs::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  int count = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    count = sqlite3_column_int(stmt, 0);
  }
  // The statement has to go first: sqlite3_close refuses to close a connection that still has one.
  // Finalizing a null statement after a failed prepare does nothing.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return count;
}

// A PrefValue holds one alternative at a time, so just one of these tests matches and the key is
// written once, with the setter of its own type.
void put(Preferences& p, const std::string& key, const PrefValue& v) {
  if (auto i = std::get_if<int>(&v)) p.setInt(key, *i);
  if (auto f = std::get_if<float>(&v)) p.setFloat(key, *f);
  if (auto s = std::get_if<std::string>(&v)) p.setString(key, *s);
}

// Keys and values chosen to break a store that splices text into SQL, loses a type, trims at a
// NUL byte or narrows a number.
const std::vector<std::pair<std::string, PrefValue>>& awkwardValues() {
  // Keys must stay distinct, because the reopen test compares the entry count with this table's
  // size. The strings with a NUL pass their length explicitly: "With", the NUL and "Nul" make 8
  // bytes, where construction from a plain literal would stop after 4.
  static const std::vector<std::pair<std::string, PrefValue>> cases = {
      {"Coins", 500},
      {"Negative", -42},
      {"IntMax", INT_MAX},
      {"IntMin", INT_MIN},
      {"Steer", 1.0f},  // a whole float must stay a float
      {"Tenth", 0.1f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Big", -std::numeric_limits<float>::max()},
      {"Inf", std::numeric_limits<float>::infinity()},
      {"Vehicle0", std::string("Unlocked")},
      {"Digits", std::string("123")},  // a string of digits must stay a string
      {"Empty", std::string()},
      {"Unicode \xc3\xa9", std::string("Zo\xc3\xab \xe2\x9c\x93")},
      {std::string("With\0Nul", 8), std::string("a\0b", 3)},
      {"'); DROP TABLE prefs; --", std::string("\"quoted\" 'single' ;")},
      {"", 7},
      {"coins", 1},  // keys are case-sensitive
  };
  return cases;
}

class PreferencesFileTest : public TempDirTest {
 protected:
  fs::path file() const { return dir() / Preferences::kFileName; }
};

// --- Values survive a restart -------------------------------------------------------------

TEST_F(PreferencesFileTest, SavedValuesSurviveReopenWithTypesAndBytes) {
  {
    // The inner scope ends this store before the next one opens, so the values checked below come
    // from the file and not from this object's memory.
    Preferences p(dir());
    ASSERT_TRUE(p.persistent());
    for (const auto& [key, value] : awkwardValues()) put(p, key, value);
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(p.hasPendingChanges());
  }
  Preferences reopened(dir());
  ASSERT_TRUE(reopened.persistent());
  // Catches keys that merge or split on the way: if "Coins" and "coins" were folded together, the
  // count would fall one short.
  EXPECT_EQ(reopened.entries().size(), awkwardValues().size());
  for (const auto& [key, value] : awkwardValues()) {
    SCOPED_TRACE("key '" + key + "'");
    ASSERT_TRUE(reopened.hasKey(key));
    EXPECT_EQ(reopened.typeOf(key), platform::prefTypeOf(value));
    if (auto i = std::get_if<int>(&value)) {
      // The defaults 99, 99.0f and "x" appear nowhere in the table, so a read that falls back to
      // its default cannot pass for the stored value. This matters most for the empty string,
      // which an empty default would hide.
      EXPECT_EQ(reopened.getInt(key, 99), *i);
    } else if (auto f = std::get_if<float>(&value)) {
      EXPECT_EQ(reopened.getFloat(key, 99.0f), *f);
    } else {
      EXPECT_EQ(reopened.getString(key, "x"), std::get<std::string>(value));
    }
  }
}

// No save() is called here on purpose; the destructor at the end of the inner scope has to write
// the pending changes.
TEST_F(PreferencesFileTest, WritesWithoutSaveSurviveACleanClose) {
  {
    Preferences p(dir());
    p.setInt("Coins", 80);
    p.setString("Vehicle3", "Unlocked");
    EXPECT_TRUE(p.hasPendingChanges());
  }
  Preferences reopened(dir());
  EXPECT_EQ(reopened.getInt("Coins"), 80);
  EXPECT_EQ(reopened.getString("Vehicle3"), "Unlocked");
}

// Uses three store lifetimes: the first saves rows and then changes them, the second checks the
// result and clears everything, and the third checks the clear. The early save puts the rows in
// the file, so the later delete and type change must act on existing rows and not just on pending
// ones.
TEST_F(PreferencesFileTest, DeletesAndTypeChangesSurviveReopen) {
  {
    Preferences p(dir());
    p.setInt("Gone", 1);
    p.setInt("Retyped", 1);
    p.setInt("Cleared", 1);
    p.save();
    p.deleteKey("Gone");
    p.setString("Retyped", "now text");
    p.setFloat("Fresh", 2.5f);
  }
  {
    Preferences p(dir());
    EXPECT_FALSE(p.hasKey("Gone"));
    EXPECT_EQ(p.typeOf("Retyped"), PrefType::String);
    // The stored value is now text, so an int read gives the default -1; getting 1 would mean the
    // old row survived.
    EXPECT_EQ(p.getInt("Retyped", -1), -1);
    EXPECT_EQ(p.getFloat("Fresh"), 2.5f);
    p.deleteAll();
    // A write after deleteAll must outlive it. If the clear were applied last at close, this key
    // would be lost as well.
    p.setInt("AfterClear", 3);
  }
  Preferences p(dir());
  ASSERT_EQ(p.entries().size(), 1u);
  EXPECT_EQ(p.getInt("AfterClear"), 3);
}

// Kept out of the awkward values because NaN never equals itself, so the equality check there
// would fail even on a correct round trip. SQLite also turns a bound NaN into NULL, so the value
// needs care to survive. The default 1.0f makes a lost value show up as a number.
TEST_F(PreferencesFileTest, NanSurvivesReopen) {
  { Preferences(dir()).setFloat("Broken", std::numeric_limits<float>::quiet_NaN()); }
  Preferences p(dir());
  EXPECT_EQ(p.typeOf("Broken"), PrefType::Float);
  EXPECT_TRUE(std::isnan(p.getFloat("Broken", 1.0f)));
}

TEST_F(PreferencesFileTest, FileChangesOnlyAtSave) {
  Preferences p(dir());
  p.setInt("A", 1);
  p.setInt("B", 2);
  // Expecting 0 and not -1 also shows that opening has already created the table; only the rows
  // wait for the save.
  EXPECT_EQ(rawRowCount(file()), 0) << "writes must stay in memory until save";
  EXPECT_EQ(p.getInt("A"), 1) << "but be visible to reads at once";
  ASSERT_TRUE(p.save());
  EXPECT_EQ(rawRowCount(file()), 2);
  p.deleteKey("A");
  // A delete is held back like a write: the file keeps both rows until the next save.
  EXPECT_EQ(rawRowCount(file()), 2);
  ASSERT_TRUE(p.save());
  EXPECT_EQ(rawRowCount(file()), 1);
}

TEST_F(PreferencesFileTest, SaveWithNothingPendingLeavesTheFileAlone) {
  Preferences p(dir());
  p.setInt("A", 1);
  p.save();
  auto before = fs::last_write_time(file());
  auto bytes = readBytes(file());
  EXPECT_TRUE(p.save());
  EXPECT_EQ(readBytes(file()), bytes);
  // Equal bytes alone would not reveal a rewrite with the same content, so the write time is
  // compared too.
  EXPECT_EQ(fs::last_write_time(file()), before);
}

// --- Reads ----------------------------------------------------------------------------------

TEST(PreferencesReadTest, AbsentKeyReadsTheReadersDefault) {
  Preferences p;
  EXPECT_EQ(p.getInt("Coins"), 0);
  EXPECT_EQ(p.getInt("Coins", 1), 1);
  EXPECT_EQ(p.getFloat("MusicVol"), 0.0f);
  EXPECT_EQ(p.getFloat("MusicVol", 0.5f), 0.5f);
  EXPECT_EQ(p.getString("Vehicle4"), "");
  EXPECT_EQ(p.getString("Vehicle4", "Locked"), "Locked");
  EXPECT_FALSE(p.hasKey("Coins"));
  EXPECT_FALSE(p.typeOf("Coins").has_value());
}

TEST(PreferencesReadTest, ReadOfAnotherTypeReadsTheDefault) {
  Preferences p;
  p.setString("S", "12");
  p.setInt("I", 12);
  p.setFloat("F", 12.0f);
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  for (const Case& c :
       {Case{"S", -1, -1.0f, "12"}, Case{"I", 12, -1.0f, "d"}, Case{"F", -1, 12.0f, "d"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(p.getInt(c.key, -1), c.asInt);
    EXPECT_EQ(p.getFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(p.getString(c.key, "d"), c.asString);
  }
}

// The keys are inserted in reverse order, so the listing cannot pass by keeping insertion order.
// The text for 0.1f must be the short "0.1", not the digits of its nearest binary value.
TEST(PreferencesReadTest, EntriesAreOrderedByKeyWithTypeAndText) {
  Preferences p;
  p.setString("Vehicle0", "Unlocked");
  p.setFloat("Steer", 0.1f);
  p.setInt("Coins", -3);
  std::vector<std::tuple<std::string, std::string, std::string>> listed;
  for (const PrefEntry& e : p.entries()) {
    listed.emplace_back(e.key, std::string(platform::prefTypeName(e.type)), e.valueText());
  }
  EXPECT_THAT(listed, ::testing::ElementsAre(std::make_tuple("Coins", "int", "-3"),
                                             std::make_tuple("Steer", "float", "0.1"),
                                             std::make_tuple("Vehicle0", "string", "Unlocked")));
}

// --- Damaged files ------------------------------------------------------------------------

struct DamageCase {
  // Becomes the suffix of the generated test's name, so it must be unique and use only characters
  // GoogleTest accepts there, which excludes spaces and hyphens.
  const char* name;
  // Leaves a bad file at the given path.
  std::function<void(const fs::path&)> damage;
};

// Relies on the destructor to save; when this returns the store is closed and the caller may cut
// the file.
void writeValidStore(const fs::path& dir, int rows) {
  Preferences p(dir);
  for (int i = 0; i < rows; ++i) p.setString("Key" + std::to_string(i), std::string(200, 'x'));
}

std::vector<DamageCase> damageCases() {
  return {
      {"GarbageBytes",
       [](const fs::path& f) { writeBytes(f, std::string(4096, '\x5a') + "not a database"); }},
      {"TextFile", [](const fs::path& f) { writeBytes(f, "Coins=500\n"); }},
      {"TruncatedHeader",
       [](const fs::path& f) {
         // SQLite's header is 100 bytes long, so keeping 50 cuts through the middle of it.
         writeValidStore(f.parent_path(), 3);
         writeBytes(f, readBytes(f).substr(0, 50));
       }},
      {"TruncatedPages",
       [](const fs::path& f) {
         // 400 values of 200 characters come to 80,000 bytes before keys and overhead, so half the
         // file still has a whole header and the damage lies in the missing pages.
         writeValidStore(f.parent_path(), 400);
         std::string bytes = readBytes(f);
         writeBytes(f, bytes.substr(0, bytes.size() / 2));
       }},
  };
}

class DamagedFileTest : public PreferencesFileTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsSetAsideLoggedAndTheStoreStartsEmpty) {
  GetParam().damage(file());
  const std::string damagedBytes = readBytes(file());
  ASSERT_FALSE(damagedBytes.empty());

  // Starts after the damage is done, so that lines logged while a valid store was being written
  // cannot be taken for the report of the damage.
  LogCapture log;
  {
    Preferences p(dir());
    EXPECT_TRUE(p.persistent());
    EXPECT_TRUE(p.entries().empty());
    ASSERT_TRUE(p.setAsidePath().has_value());
    const fs::path aside = *p.setAsidePath();
    EXPECT_EQ(aside.parent_path(), dir());
    EXPECT_THAT(aside.filename().string(), ::testing::StartsWith("prefs.sqlite.damaged-"));
    EXPECT_EQ(readBytes(aside), damagedBytes) << "the damaged file must be kept as it was";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_THAT(log.lines.front(), ::testing::HasSubstr(file().string()));
    EXPECT_THAT(log.lines.front(), ::testing::HasSubstr(aside.string()));
    p.setInt("Coins", 500);
  }
  // The fresh file works like any other.
  Preferences reopened(dir());
  EXPECT_FALSE(reopened.setAsidePath().has_value());
  EXPECT_EQ(reopened.getInt("Coins"), 500);
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedFileTest, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesFileTest, RepeatedDamageKeepsEverySetAsideFile) {
  std::vector<fs::path> asides;
  for (int i = 0; i < 3; ++i) {
    // Overwrites the store left by the previous round, whose Preferences closed at the end of the
    // loop body. The round number in the bytes shows later whether one set-aside file replaced
    // another.
    writeBytes(file(), "garbage " + std::to_string(i) + std::string(1000, '!'));
    Preferences p(dir());
    ASSERT_TRUE(p.setAsidePath());
    asides.push_back(*p.setAsidePath());
    p.deleteAll();
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_THAT(readBytes(asides[i]), ::testing::StartsWith("garbage " + std::to_string(i)));
  }
}

// SQLite treats a zero-length file as a valid empty database, so there is nothing to set aside.
TEST_F(PreferencesFileTest, EmptyFileIsANewStoreNotDamage) {
  writeBytes(file(), "");
  Preferences p(dir());
  EXPECT_TRUE(p.persistent());
  EXPECT_FALSE(p.setAsidePath().has_value());
  p.setInt("Coins", 1);
  ASSERT_TRUE(p.save());
  EXPECT_EQ(rawRowCount(file()), 1);
}

TEST_F(PreferencesFileTest, UnopenableFileKeepsValuesInMemoryAndIsNotMoved) {
  fs::create_directory(file());  // a directory where the file should be
  LogCapture log;
  Preferences p(dir());
  EXPECT_FALSE(p.persistent());
  EXPECT_FALSE(p.setAsidePath().has_value());
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_FALSE(log.lines.empty());
  p.setInt("Coins", 5);
  EXPECT_EQ(p.getInt("Coins"), 5);
  // Progress that cannot reach the file is a failed save, said as one.
  EXPECT_FALSE(p.save());
  EXPECT_THAT(p.lastSaveError(), ::testing::HasSubstr("cannot be opened"));
}

TEST_F(PreferencesFileTest, FileLockedByAnotherProgramIsNotTreatedAsDamage) {
  { Preferences(dir()).setInt("Coins", 77); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // The exclusive lock is taken before the store opens, so the open itself meets a busy file.
  // Moving the file aside at that point would take a good save away from the other program.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    Preferences p(dir());
    EXPECT_FALSE(p.setAsidePath().has_value());
    EXPECT_FALSE(p.persistent());
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Preferences(dir()).getInt("Coins"), 77);
}

TEST_F(PreferencesFileTest, SaveBlockedByAnotherProgramKeepsChangesForTheNextSave) {
  Preferences p(dir());
  p.setInt("Coins", 1);
  ASSERT_TRUE(p.save());
  p.setInt("Coins", 2);
  p.deleteKey("Missing");  // deleting an absent key is no change

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // This succeeds only if the open store holds no lock between saves. Here the lock comes after a
  // good open, so the save is what fails, not the open.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(log.lines.empty());
    EXPECT_THAT(p.lastSaveError(), ::testing::HasSubstr("another program is writing"));
  }
  EXPECT_TRUE(p.hasPendingChanges());
  EXPECT_EQ(p.getInt("Coins"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(p.save());
  EXPECT_FALSE(p.hasPendingChanges());
  EXPECT_EQ(p.lastSaveError(), "");
  EXPECT_EQ(Preferences(dir()).getInt("Coins"), 2);
}

// SQLite may discard a journal it cannot use while reading the damaged file; either way the
// journal must not outlive the set-aside next to the fresh file.
TEST_F(PreferencesFileTest, JournalBesideADamagedFileDoesNotReachTheNewFile) {
  writeBytes(file(), std::string(2048, '#'));
  // SQLite finds a rollback journal by adding "-journal" to the full file name. One left behind
  // would therefore sit beside the fresh file under the matching name.
  const fs::path journal = file().string() + "-journal";
  writeBytes(journal, std::string(4096, 'j'));
  Preferences p(dir());
  ASSERT_TRUE(p.setAsidePath());
  EXPECT_FALSE(fs::exists(journal));
  p.setInt("Coins", 500);
  ASSERT_TRUE(p.save());
  EXPECT_EQ(rawRowCount(file()), 1);
}

// --- Reaching the store ---------------------------------------------------------------------

TEST(PreferencesInstanceTest, ScopesPublishAndRestore) {
  // Both stores are declared before the scopes and so outlive them; neither scope is left pointing
  // at a destroyed store.
  Preferences outer;
  Preferences inner;
  {
    Preferences::Scope a(outer);
    EXPECT_EQ(&Preferences::instance(), &outer);
    {
      Preferences::Scope b(inner);
      Preferences::instance().setInt("Coins", 9);
      EXPECT_EQ(&Preferences::instance(), &inner);
    }
    EXPECT_EQ(&Preferences::instance(), &outer);
  }
  EXPECT_EQ(inner.getInt("Coins"), 9);
  EXPECT_FALSE(outer.hasKey("Coins"));
}

TEST(PreferencesInstanceTest, WithNoStorePublishedAMemoryStoreStandsIn) {
  Preferences::setInstance(nullptr);
  Preferences& fallback = Preferences::instance();
  fallback.setInt("Coins", 3);
  EXPECT_EQ(Preferences::instance().getInt("Coins"), 3);
  EXPECT_FALSE(fallback.persistent());
  fallback.deleteAll();
}

TEST(PreferencesInstanceTest, DestroyedStoreWithdrawsItself) {
  {
    Preferences p;
    // Published without a Scope, so nothing but the store's own destructor can withdraw the
    // pointer when the block ends.
    Preferences::setInstance(&p);
  }
  Preferences& after = Preferences::instance();
  after.setInt("Safe", 1);  // must not touch the dead store
  EXPECT_EQ(after.getInt("Safe"), 1);
  after.deleteAll();
}

}  // namespace
