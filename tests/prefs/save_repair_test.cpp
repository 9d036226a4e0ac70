// A save with something wrong in it keeps everything that is right: a bad entry falls back to
// its default alone, foreign tables and columns stay, a newer build's save is never changed,
// and looking at a save (read-only access) never changes it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/prefs/preferences.h"
#include "prefs_test_util.h"
#include "temp_dir.h"

namespace {

using platform::PrefAccess;
using platform::Preferences;
using platform::PrefSchema;
using platform::PrefType;
using ::testing::HasSubstr;

// The few keys these tests use, typed as the game types them.
PrefSchema testSchema() {
  PrefSchema schema;
  schema.typeOf = [](std::string_view key) -> std::optional<PrefType> {
    static const std::map<std::string, PrefType, std::less<>> types = {
        {"Coins", PrefType::Int},
        {"LevelsUnlocked_s", PrefType::Int},
        {"routeUnlocked", PrefType::Int},
        {"MusicVol", PrefType::Float},
        {"PlayerName", PrefType::String}};
    auto it = types.find(key);
    return it == types.end() ? std::nullopt : std::optional<PrefType>(it->second);
  };
  return schema;
}

class SaveRepairTest : public TempDirTest {
 protected:
  fs::path file() const { return dir() / Preferences::kFileName; }
  // A player's progress: 900 coins, four levels and six routes unlocked.
  void writeProgress() {
    Preferences p(dir());
    p.setInt("Coins", 900);
    p.setInt("LevelsUnlocked_s", 4);
    p.setInt("routeUnlocked", 6);
    p.setFloat("MusicVol", 0.25f);
    p.setString("PlayerName", "Ann");
  }
  int count(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      n = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
  }
};

// --- A bad entry resets only itself ---------------------------------------------------------

struct BadEntryCase {
  const char* name;
  const char* sql;     // run on a save that holds writeProgress()'s values
  const char* badKey;  // the key that falls back to its default
  const char* shown;   // what the log line shows of the stored value
};

const BadEntryCase kBadEntries[] = {
    {"MusicVolText", "UPDATE prefs SET value = 'loud' WHERE key = 'MusicVol'", "MusicVol",
     "'loud'"},
    {"MusicVolStoredAsString",
     "UPDATE prefs SET type = 'string', value = 'loud' WHERE key = 'MusicVol'", "MusicVol",
     "'loud'"},
    {"CoinsNull", "UPDATE prefs SET value = NULL WHERE key = 'Coins'", "Coins", "NULL"},
    {"CoinsText", "UPDATE prefs SET value = 'lots' WHERE key = 'Coins'", "Coins", "'lots'"},
    {"CoinsStoredAsString", "UPDATE prefs SET type = 'string', value = '900' WHERE key = 'Coins'",
     "Coins", "'900'"},
    {"CoinsBeyondInt", "UPDATE prefs SET value = 9999999999 WHERE key = 'Coins'", "Coins",
     "9999999999"},
    {"CoinsUnknownType", "UPDATE prefs SET type = 'double' WHERE key = 'Coins'", "Coins", "900"},
    {"NameAsNumber", "UPDATE prefs SET value = 7 WHERE key = 'PlayerName'", "PlayerName", "7"},
    {"NameControlBytes",
     "UPDATE prefs SET type = 'int', value = 'a' || char(10) || 'b' WHERE key = 'PlayerName'",
     "PlayerName", "'a\\x0ab'"},
};

class BadEntryTest : public SaveRepairTest, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(BadEntryTest, FallsBackAloneLoggedWithKeyAndValueAndTheRestIsKept) {
  const BadEntryCase& c = GetParam();
  writeProgress();
  rawExec(file(), c.sql);

  LogCapture log;
  {
    Preferences p(dir(), PrefAccess::ReadWrite, testSchema());
    EXPECT_FALSE(p.setAsidePath().has_value()) << "a bad entry must not set the save aside";
    EXPECT_TRUE(p.persistent());
    EXPECT_FALSE(p.hasKey(c.badKey));
    const std::map<std::string, int> ints = {
        {"Coins", 900}, {"LevelsUnlocked_s", 4}, {"routeUnlocked", 6}};
    for (const auto& [key, value] : ints) {
      if (key != c.badKey) {
        EXPECT_EQ(p.getInt(key, -1), value) << key;
      }
    }
    if (std::string("MusicVol") != c.badKey) {
      EXPECT_FLOAT_EQ(p.getFloat("MusicVol"), 0.25f);
    }
    if (std::string("PlayerName") != c.badKey) {
      EXPECT_EQ(p.getString("PlayerName"), "Ann");
    }

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr(std::string("'") + c.badKey + "'"));
    EXPECT_THAT(log.lines[0], HasSubstr(c.shown));

    // The game writes its default back; that repairs the entry and leaves the others alone.
    p.setInt("LevelsUnlocked_s", 5);
    if (std::string("Coins") == c.badKey) p.setInt("Coins", 500);
    ASSERT_TRUE(p.save());
  }
  Preferences reopened(dir(), PrefAccess::ReadWrite, testSchema());
  EXPECT_EQ(reopened.getInt("LevelsUnlocked_s"), 5);
  EXPECT_EQ(reopened.getInt("routeUnlocked"), 6);
  EXPECT_EQ(reopened.getInt("Coins"), std::string("Coins") == c.badKey ? 500 : 900);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadEntryTest, ::testing::ValuesIn(kBadEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a schema the store cannot tell at load that a key is read as another type; the read
// itself falls back, and says so once.
TEST_F(SaveRepairTest, ReadAsAnotherTypeFallsBackAndIsLoggedOncePerKey) {
  writeProgress();
  rawExec(file(), "UPDATE prefs SET type = 'string', value = 'loud' WHERE key = 'MusicVol'");
  Preferences p(dir());
  LogCapture log;
  EXPECT_FLOAT_EQ(p.getFloat("MusicVol", 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(p.getFloat("MusicVol", 0.5f), 0.5f);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], HasSubstr("'MusicVol'"));
  EXPECT_THAT(log.lines[0], HasSubstr("loud"));
  EXPECT_EQ(p.getInt("Coins"), 900);
}

// --- Foreign tables and columns ---------------------------------------------------------------

struct ForeignCase {
  const char* name;
  const char* sql;
  const char* stillThere;  // a count query that must read 1 after our save
};

const ForeignCase kForeign[] = {
    {"ExtraTable", "CREATE TABLE extra(x); INSERT INTO extra VALUES(42)",
     "SELECT count(*) FROM extra WHERE x = 42"},
    {"ExtraColumn",
     "ALTER TABLE prefs ADD COLUMN note TEXT; UPDATE prefs SET note = 'kept' WHERE key = 'Coins'",
     "SELECT count(*) FROM prefs WHERE key = 'Coins' AND note = 'kept'"},
};

class ForeignTest : public SaveRepairTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignTest, IsKeptAndIgnored) {
  writeProgress();
  rawExec(file(), GetParam().sql);
  {
    Preferences p(dir(), PrefAccess::ReadWrite, testSchema());
    EXPECT_FALSE(p.setAsidePath().has_value());
    EXPECT_EQ(p.getInt("Coins"), 900);
    EXPECT_EQ(p.getInt("routeUnlocked"), 6);
    p.setInt("Coins", 950);
    ASSERT_TRUE(p.save());
  }
  EXPECT_EQ(count(GetParam().stillThere), 1);
  EXPECT_EQ(Preferences(dir()).getInt("Coins"), 950);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignTest, ::testing::ValuesIn(kForeign),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveRepairTest, AnotherProgramsDatabaseGetsOurTableBesideItsOwn) {
  rawExec(file(), "CREATE TABLE scores(x); INSERT INTO scores VALUES(1)");
  {
    Preferences p(dir());
    EXPECT_FALSE(p.setAsidePath().has_value());
    p.setInt("Coins", 500);
  }
  EXPECT_EQ(count("SELECT count(*) FROM scores"), 1);
  EXPECT_EQ(Preferences(dir()).getInt("Coins"), 500);
}

// --- Saves this build must not write ------------------------------------------------------

struct UntouchableCase {
  const char* name;
  const char* sql;                       // run on a save that holds writeProgress()'s values
  bool readable;                         // the values can still be read for this run
  const char* reason;                    // what the player is told
  const char* logged = "newer version";  // what the log adds
};

const UntouchableCase kUntouchable[] = {
    {"NewerVersion", "PRAGMA user_version = 2", true, "newer version"},
    {"NewerVersionOtherLayout",
     "CREATE TABLE prefs2(k, v); DROP TABLE prefs; ALTER TABLE prefs2 RENAME TO prefs; "
     "PRAGMA user_version = 9",
     false, "newer version"},
    {"TableWithoutOurColumns",
     "CREATE TABLE prefs2(k, v); DROP TABLE prefs; ALTER TABLE prefs2 RENAME TO prefs", false,
     "cannot write", "no column 'key'"},
};

class UntouchableTest : public SaveRepairTest,
                        public ::testing::WithParamInterface<UntouchableCase> {};

TEST_P(UntouchableTest, IsReadWhereItCanBeButLeftByteIdentical) {
  const UntouchableCase& c = GetParam();
  writeProgress();
  rawExec(file(), c.sql);
  const std::string before = readBytes(file());

  LogCapture log;
  {
    Preferences p(dir(), PrefAccess::ReadWrite, testSchema());
    EXPECT_FALSE(p.setAsidePath().has_value());
    EXPECT_FALSE(p.persistent());
    EXPECT_THAT(p.saveBlockedReason(), HasSubstr(c.reason));
    EXPECT_EQ(p.getInt("Coins", -1), c.readable ? 900 : -1);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_THAT(log.lines[0], HasSubstr(c.logged));

    // Play goes on in memory; every save says it did not keep the progress.
    p.setInt("Coins", 1200);
    EXPECT_EQ(p.getInt("Coins"), 1200);
    EXPECT_FALSE(p.save());
    EXPECT_THAT(p.lastSaveError(), HasSubstr(c.reason));
  }
  EXPECT_EQ(readBytes(file()), before);
  for (const auto& entry : fs::directory_iterator(dir())) {
    EXPECT_EQ(entry.path().filename(), Preferences::kFileName) << "nothing is set aside";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UntouchableTest, ::testing::ValuesIn(kUntouchable),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Looking never changes -------------------------------------------------------------------

class ReadOnlyAccessTest : public SaveRepairTest,
                           public ::testing::WithParamInterface<const char*> {
 protected:
  void prepare(std::string_view what) {
    if (what == "Damaged") {
      writeBytes(file(), std::string(4096, 'Z'));
      return;
    }
    writeProgress();
    if (what == "BadEntry") rawExec(file(), "UPDATE prefs SET value = NULL WHERE key = 'Coins'");
    if (what == "NewerVersion") rawExec(file(), "PRAGMA user_version = 2");
  }
};

TEST_P(ReadOnlyAccessTest, LeavesTheFileByteIdenticalWhateverItHolds) {
  prepare(GetParam());
  const std::string before = readBytes(file());
  {
    LogCapture log;
    Preferences p(dir(), PrefAccess::ReadOnly, testSchema());
    EXPECT_FALSE(p.setAsidePath().has_value());
    p.setInt("routeUnlocked", 1);  // a write goes nowhere
    EXPECT_TRUE(p.save());
    if (std::string_view(GetParam()) == "Clean") {
      EXPECT_EQ(p.getInt("routeUnlocked"), 1);
    }
  }
  EXPECT_EQ(readBytes(file()), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyAccessTest,
                         ::testing::Values("Clean", "BadEntry", "NewerVersion", "Damaged"));

TEST_F(SaveRepairTest, ReadOnlyAccessCreatesNoFile) {
  { Preferences p(dir(), PrefAccess::ReadOnly); }
  EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
