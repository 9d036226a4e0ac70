// What the store is told about the game's keys: every merge rule names a key of the table, the
// coin sum is capped, and the types are the key table's.
#include "game/state/pref_schema.h"

#include <gtest/gtest.h>

#include "game/state/pref_keys.h"

namespace {

using platform::PrefMergeKind;
using platform::PrefType;

TEST(PrefSchemaTest, EveryMergedKeyIsAnIntKeyOfTheTable) {
  int merged = 0;
  for (const PrefKey& k : prefKeys()) {
    if (prefMergeRule(k.name).kind == PrefMergeKind::Replace) continue;
    ++merged;
    EXPECT_EQ(k.type, PrefType::Int) << k.name;
  }
  EXPECT_GE(merged, 2);
  EXPECT_EQ(prefMergeRule("NoSuchKey").kind, PrefMergeKind::Replace);
}

struct RuleCase {
  const char* key;
  PrefMergeKind kind;
};

TEST(PrefSchemaTest, CoinsAddUpProgressKeepsTheHigherChoicesTakeTheLastSave) {
  const RuleCase cases[] = {
      {"Coins", PrefMergeKind::Sum},
      {"LevelsUnlocked_s", PrefMergeKind::Max},
      {"routeUnlocked", PrefMergeKind::Max},
      {"NightWeather", PrefMergeKind::Max},
      {"Speed3", PrefMergeKind::Max},
      {"TorqueLevel0", PrefMergeKind::Max},
      {"PD_CurrentLevel", PrefMergeKind::Replace},
      {"SelectedVehicle", PrefMergeKind::Replace},
      {"Vehicle3", PrefMergeKind::Replace},
      {"Steer", PrefMergeKind::Replace},
      {"Speed", PrefMergeKind::Replace},  // a family name without a bus is no key
  };
  for (const RuleCase& c : cases) EXPECT_EQ(prefMergeRule(c.key).kind, c.kind) << c.key;
  EXPECT_EQ(prefMergeRule("Coins").min, 0);
  EXPECT_EQ(prefMergeRule("Coins").max, kMaxCoins);
}

TEST(PrefSchemaTest, TypesAreTheKeyTables) {
  platform::PrefSchema schema = gamePrefSchema();
  EXPECT_EQ(schema.typeOf("Coins"), PrefType::Int);
  EXPECT_EQ(schema.typeOf("MusicVol"), PrefType::Float);
  EXPECT_EQ(schema.typeOf("Vehicle2"), PrefType::String);
  EXPECT_EQ(schema.typeOf("NoSuchKey"), std::nullopt);
}

}  // namespace
