// Two copies of the game on one save: each save writes only what its own game changed, and a
// counter declared as a sum ends with both games' changes, whatever order they save in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs/preferences.h"
#include "prefs_test_util.h"
#include "temp_dir.h"

namespace {

using platform::Preferences;
using platform::PrefMerge;
using platform::PrefMergeKind;
using platform::PrefSchema;

constexpr int kCap = 999'999'999;

PrefSchema mergeSchema() {
  PrefSchema schema;
  schema.mergeOf = [](std::string_view key) -> PrefMerge {
    if (key == "Coins") return {PrefMergeKind::Sum, 0, kCap};
    if (key == "LevelsUnlocked_s") return {PrefMergeKind::Max};
    return {};
  };
  return schema;
}

class SharedSaveTest : public TempDirTest {
 protected:
  Preferences open() { return Preferences(dir(), platform::PrefAccess::ReadWrite, mergeSchema()); }
  std::unique_ptr<Preferences> game() {
    return std::make_unique<Preferences>(dir(), platform::PrefAccess::ReadWrite, mergeSchema());
  }
  void seed(const std::string& key, int value) {
    auto p = game();
    p->setInt(key, value);
  }
};

struct TwoGamesCase {
  const char* name;
  const char* key;
  int stored;  // in the file when both games open it
  int first;   // what the game that saves first leaves in memory
  int second;  // and the one that saves second
  int result;  // what the file holds after both saved
};

const TwoGamesCase kTwoGames[] = {
    // Both finish route 1 from 620: +120 and +110.
    {"EarningsAddUp", "Coins", 620, 740, 730, 850},
    {"SpendingAndEarningAddUp", "Coins", 30620, 120, 30730, 230},
    {"SumStopsAtTheCap", "Coins", kCap - 100, kCap - 50, kCap, kCap},
    {"SumNeverGoesBelowZero", "Coins", 620, 20, 20, 0},
    {"OnlyOneGameEarned", "Coins", 620, 620, 730, 730},
    {"ProgressKeepsTheHigher", "LevelsUnlocked_s", 3, 5, 4, 5},
    {"ProgressRaisedBySecondOnly", "LevelsUnlocked_s", 3, 3, 4, 4},
    {"OtherKeysTakeTheLastSave", "PD_CurrentLevel", 1, 7, 3, 3},
};

class TwoGamesTest : public SharedSaveTest, public ::testing::WithParamInterface<TwoGamesCase> {};

TEST_P(TwoGamesTest, OneFileEndsWithBothGamesChanges) {
  const TwoGamesCase& c = GetParam();
  seed(c.key, c.stored);
  auto a = game();
  auto b = game();
  a->setInt(c.key, c.first);
  b->setInt(c.key, c.second);
  ASSERT_TRUE(a->save());
  ASSERT_TRUE(b->save());
  EXPECT_EQ(b->getInt(c.key), c.result) << "the later saver reads the combined value";
  a.reset();  // nothing pending: closing writes nothing
  b.reset();
  EXPECT_EQ(open().getInt(c.key), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoGamesTest, ::testing::ValuesIn(kTwoGames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SharedSaveTest, InterleavedSavesCountEveryPayoutOnce) {
  seed("Coins", 620);
  auto a = game();
  auto b = game();
  a->setInt("Coins", a->getInt("Coins") + 120);
  ASSERT_TRUE(a->save());
  b->setInt("Coins", b->getInt("Coins") + 110);
  ASSERT_TRUE(b->save());
  a->setInt("Coins", a->getInt("Coins") + 50);  // a's memory still says 740
  ASSERT_TRUE(a->save());
  b->setInt("Coins", b->getInt("Coins") + 5);  // b read back 850 at its save
  a.reset();
  b.reset();
  EXPECT_EQ(open().getInt("Coins"), 620 + 120 + 110 + 50 + 5);
}

TEST_F(SharedSaveTest, AKeyOnlyTheOtherGameChangedIsNotOverwritten) {
  {
    auto p = game();
    p->setString("PlayerName", "Ann");
    p->setInt("SelectedVehicle", 0);
    p->setString("Vehicle2", "Locked");
  }
  auto a = game();
  auto b = game();
  a->setString("Vehicle2", "Unlocked");  // a buys bus 2
  a->setString("PlayerName", "Bea");
  ASSERT_TRUE(a->save());
  b->setInt("SelectedVehicle", 1);  // b only picks a bus
  ASSERT_TRUE(b->save());
  a.reset();
  b.reset();
  Preferences p = open();
  EXPECT_EQ(p.getString("Vehicle2"), "Unlocked");
  EXPECT_EQ(p.getString("PlayerName"), "Bea");
  EXPECT_EQ(p.getInt("SelectedVehicle"), 1);
}

TEST_F(SharedSaveTest, WithoutARuleTheSaveStillWritesOnlyChangedKeys) {
  seed("Coins", 620);
  Preferences a(dir());
  Preferences b(dir());
  a.setInt("Coins", 740);
  ASSERT_TRUE(a.save());
  b.setInt("routeUnlocked", 2);
  ASSERT_TRUE(b.save());
  EXPECT_EQ(Preferences(dir()).getInt("Coins"), 740);
}

}  // namespace
