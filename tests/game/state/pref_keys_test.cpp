/*
 * Checks the key table, which ties a preference name to its value type, and the text assignments
 * that are validated against it. A name is either a fixed key or a family name followed by a bus
 * index, and prefKeyType resolves both forms or gives nullopt. The table tests keep those two
 * forms from overlapping and hold the first-run defaults to the same types. The assignment tests
 * pass KEY=VALUE text to applyPrefAssignment, which returns an error text on refusal and nullopt
 * on success.
 */
#include "game/state/pref_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "game/state/first_run_defaults.h"

namespace {

using platform::Preferences;
using platform::PrefType;

TEST(PrefKeyType, KnowsFixedKeysAndBusFamilies) {
  struct Case {
    const char* key;
    std::optional<PrefType> type;
  };
  // A bus index must be written exactly as busKey writes it: plain digits with no sign, space,
  // leading zero or trailing letter. "Vehicle0" is valid but "Vehicle01" is not, so one bus cannot
  // have two spellings. Speed99999999999 is refused because the index does not fit an int.
  const Case cases[] = {
      {"Coins", PrefType::Int},
      {"Steer", PrefType::Float},
      {"MusicVol", PrefType::Float},
      {"distance", PrefType::Float},
      {"PlayerName", PrefType::String},
      {"CameFromScene", PrefType::Int},
      {"chunkInfo2", PrefType::Int},
      {"Vehicle0", PrefType::String},
      {"Vehicle12", PrefType::String},
      {"Speed3", PrefType::Int},
      {"TorqueLevel0", PrefType::Int},
      {"Brake7", PrefType::Int},
      {"Handling42", PrefType::Int},
      {"Nope", std::nullopt},
      {"", std::nullopt},
      {"coins", std::nullopt},  // keys are case-sensitive
      {"Coins ", std::nullopt},
      {"Vehicle", std::nullopt},  // a family needs its bus index
      {"Vehicle-1", std::nullopt},
      {"Vehicle+1", std::nullopt},
      {"Vehicle01", std::nullopt},
      {"Vehicle1a", std::nullopt},
      {"vehicle1", std::nullopt},
      {"Speed 3", std::nullopt},
      {"Speed99999999999", std::nullopt},
      {"0Vehicle", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prefKeyType(c.key), c.type) << "key '" << c.key << "'";
  }
}

TEST(PrefKeyType, BusKeysRoundTripThroughTheTable) {
  for (const PrefKey& family : prefKeyFamilies()) {
    // The indices cover zero and the steps to two and three digits.
    for (int bus : {0, 1, 9, 10, 123}) {
      std::string key = busKey(family.name, bus);
      EXPECT_EQ(prefKeyType(key), family.type) << key;
    }
  }
  EXPECT_EQ(busKey("Vehicle", 0), "Vehicle0");
}

TEST(PrefKeyTable, KeysAreUniqueAndNoFixedKeyLooksLikeABusKey) {
  std::set<std::string_view> seen;
  for (const PrefKey& k : prefKeys()) {
    // insert() reports false in second when the name is already in the set, which exposes a
    // duplicate.
    EXPECT_TRUE(seen.insert(k.name).second) << "duplicate " << k.name;
    for (const PrefKey& f : prefKeyFamilies()) {
      // A fixed key that began with a family name could be taken for a bus key. The check is on
      // the bare prefix, so it also rejects names whose tail is not a number.
      EXPECT_FALSE(k.name.starts_with(f.name)) << k.name << " shadows family " << f.name;
    }
  }
}

TEST(PrefKeyTable, EveryDefaultIsAKnownKeyOfTheSameType) {
  for (const DefaultStep& step : firstRunDefaultSteps()) {
    // A step may have an empty guard, which names no key and is skipped.
    if (!step.guard.empty()) {
      EXPECT_TRUE(prefKeyType(step.guard)) << step.guard;
    }
    for (const DefaultWrite& w : step.writes) {
      // An unknown key gives nullopt, which equals no type, so this catches misspelled keys as
      // well as mistyped values.
      EXPECT_EQ(prefKeyType(w.key), platform::prefTypeOf(w.value)) << w.key;
    }
  }
}

TEST(ApplyPrefAssignment, StoresTypedValuesAndRefusesTheRest) {
  struct Case {
    const char* assignment;
    bool accepted;
    const char* key;
    platform::PrefValue stored;  // when accepted
    const char* errorMentions;   // when refused
  };
  // The text is split at the first '=', so "PlayerName=a=b" stores "a=b". Empty text is a valid
  // string but not a number, and numbers must use up the whole text: "1.5" and " 5" are no ints.
  const Case cases[] = {
      {"Coins=80", true, "Coins", 80, ""},
      {"Coins=-5", false, "Coins", 0, "from 0 to 999999999"},
      {"Steer=0.25", true, "Steer", 0.25f, ""},
      {"Steer=1", true, "Steer", 1.0f, ""},
      {"Vehicle3=Unlocked", true, "Vehicle3", std::string("Unlocked"), ""},
      {"PlayerName=a=b", true, "PlayerName", std::string("a=b"), ""},
      {"PlayerName=", true, "PlayerName", std::string(""), ""},
      {"Coins=abc", false, "Coins", 0, "Coins"},
      {"Coins=", false, "Coins", 0, "Coins"},
      {"Coins=1.5", false, "Coins", 0, "Coins"},
      {"Coins= 5", false, "Coins", 0, "Coins"},
      {"Coins=99999999999", false, "Coins", 0, "Coins"},
      {"Steer=fast", false, "Steer", 0, "Steer"},
      {"Steer=nan", false, "Steer", 0, "Steer"},
      {"Steer=inf", false, "Steer", 0, "Steer"},
      {"Nope=1", false, "Nope", 0, "Nope"},
      {"Vehicle=Unlocked", false, "Vehicle", 0, "Vehicle"},
      {"Coins", false, "Coins", 0, "KEY=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    Preferences p;
    std::optional<std::string> error = applyPrefAssignment(p, c.assignment);
    if (c.accepted) {
      // The message is evaluated only when the expectation fails, so *error is not read while the
      // optional is empty.
      EXPECT_FALSE(error) << *error;
      ASSERT_EQ(p.entries().size(), 1u);
      EXPECT_EQ(p.entries()[0].key, c.key);
      EXPECT_EQ(p.entries()[0].value, c.stored);
    } else {
      // ASSERT leaves the test here if there is no error, before the next line dereferences it.
      ASSERT_TRUE(error);
      EXPECT_NE(error->find(c.errorMentions), std::string::npos) << *error;
      EXPECT_TRUE(p.entries().empty()) << "a refused assignment stores nothing";
    }
  }
}

TEST(ApplyPrefAssignment, ReplacesAValueOfTheWrongType) {
  Preferences p;
  // The key starts out holding a string, so the assignment must change the entry's type along with
  // its value.
  p.setString("Coins", "lots");
  EXPECT_FALSE(applyPrefAssignment(p, "Coins=7"));
  EXPECT_EQ(p.typeOf("Coins"), PrefType::Int);
  EXPECT_EQ(p.getInt("Coins"), 7);
}

TEST(PrefReads, UnboughtBusReadsLockedWithTheReadersDefault) {
  Preferences p;
  p.setString("Vehicle0", "Unlocked");
  EXPECT_EQ(p.getString(busKey("Vehicle", 0), "Locked"), "Unlocked");
  // Bus 5 has no entry at all; "Locked" comes from the caller and is not a stored state.
  EXPECT_EQ(p.getString(busKey("Vehicle", 5), "Locked"), "Locked");
}

}  // namespace
