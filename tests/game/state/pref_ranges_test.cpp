// Every key of the table has a range: a stored value outside it reads as the nearest bound or
// the reader's default, and --set-pref refuses it naming the range. Counters change only
// through the saturating helper.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/state/coins.h"
#include "game/state/pref_keys.h"
#include "platform/core/log.h"

namespace {

using platform::Preferences;
using platform::PrefType;
using platform::PrefValue;

// The fixed keys and each family's key for a bus, as concrete key names.
std::vector<std::pair<std::string, const PrefKey*>> everyKey() {
  // Family entries carry only the prefix as their name, so the concrete key is paired with its
  // entry; bus 3 stands for every bus, giving for example Speed3. The pointers lead into the table
  // itself, so a test reads the live range and not a copy.
  std::vector<std::pair<std::string, const PrefKey*>> out;
  for (const PrefKey& k : prefKeys()) out.emplace_back(std::string(k.name), &k);
  for (const PrefKey& f : prefKeyFamilies()) out.emplace_back(busKey(f.name, 3), &f);
  return out;
}

// A value just past one end of the key's range, and what a read of it gives (nullopt: the
// reader's default).
struct PastTheEnd {
  // Written through the typed setter, which puts the bad value in the store without going through
  // an assignment.
  PrefValue stored;
  // The same value as name=value text, the form applyPrefAssignment takes.
  std::string assignment;
  std::optional<PrefValue> reads;
};

// Builds the cases from the table's own bounds, so a changed range needs no change here. For
// routeUnlocked, which ends at 15, the upper case stores 16, has the assignment routeUnlocked=16
// and expects 15 back.
std::vector<PastTheEnd> pastBothEnds(const std::string& name, const PrefKey& k) {
  const bool nearest = k.outOfRange == OutOfRange::NearestBound;
  std::vector<PastTheEnd> out;
  switch (k.type) {
    case PrefType::Int:
      // The neighbour of each bound must itself fit in an int, so an Int key whose range ran to
      // INT_MIN or INT_MAX could not be tested this way.
      for (auto [past, bound] : {std::pair{k.min - 1, k.min}, std::pair{k.max + 1, k.max}}) {
        int v = static_cast<int>(past);
        out.push_back({v, name + "=" + std::to_string(v),
                       nearest ? std::optional<PrefValue>(static_cast<int>(bound)) : std::nullopt});
      }
      break;
    case PrefType::Float:
      for (auto [bound, away] : {std::pair{k.min, -1.0}, std::pair{k.max, 1.0}}) {
        float b = static_cast<float>(bound);
        // Steps to the very next float beyond the bound, the smallest miss there is; the huge
        // target only gives the direction. Above a bound of 1 that is about 1.00000012.
        float v = std::nextafter(b, static_cast<float>(away * 1e30));
        char text[64];
        // Nine significant digits bring any float back exactly when parsed. With fewer, the text
        // could round onto the bound and be rightly accepted.
        std::snprintf(text, sizeof text, "%.9g", v);
        out.push_back({v, name + "=" + text, nearest ? std::optional<PrefValue>(b) : std::nullopt});
      }
      break;
    case PrefType::String:
      // A key with a list of choices has no nearest value, so an unlisted word reads as the
      // reader's default whatever outOfRange says. This needs Sold to stay out of every list.
      if (!k.choices.empty()) {
        out.push_back({std::string("Sold"), name + "=Sold", std::nullopt});
      } else {
        // For free text max is a length, so there is only the upper end to pass: one character too
        // many, which a read cuts off again. Each x is one byte, so bytes and characters agree
        // here.
        std::string longer(static_cast<std::size_t>(k.max) + 1, 'x');
        out.push_back(
            {longer, name + "=" + longer, std::string(static_cast<std::size_t>(k.max), 'x')});
      }
      break;
  }
  return out;
}

// What a reader with this default gets for the key.
PrefValue readAs(const Preferences& p, const std::string& key, PrefType type) {
  // The fallback values must stay equal to those in readersDefault, since the tests compare the
  // two. They are odd on purpose: a read that fell back can be told from one that was clamped.
  switch (type) {
    case PrefType::Int:
      return p.getInt(key, -12345);
    case PrefType::Float:
      return p.getFloat(key, -12345.0f);
    case PrefType::String:
      break;
  }
  return p.getString(key, "reader's default");
}
PrefValue readersDefault(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return -12345;
    case PrefType::Float:
      return -12345.0f;
    case PrefType::String:
      break;
  }
  return std::string("reader's default");
}

// Picks the setter by the type the variant holds, not by the key's type, so exactly one of the
// three branches writes.
void store(Preferences& p, const std::string& key, const PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) p.setInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) p.setFloat(key, *f);
  if (const auto* s = std::get_if<std::string>(&v)) p.setString(key, *s);
}

TEST(PrefRanges, EveryKeyHasARangeThatHoldsItsFirstRunDefault) {
  for (const auto& [name, k] : everyKey()) {
    SCOPED_TRACE(name);
    EXPECT_LE(k->min, k->max);
    // Here max is the longest length allowed, and zero would leave room for nothing but the empty
    // string.
    if (k->type == PrefType::String && k->choices.empty()) {
      EXPECT_GT(k->max, 0);
    }
    EXPECT_FALSE(describeRange(*k).empty());
  }
  Preferences p;
  installPrefRanges(p);
  // One ordinary value of each type, the last under a family key with its bus index.
  EXPECT_TRUE(inRange(*findPrefKey("Coins"), 500));
  EXPECT_TRUE(inRange(*findPrefKey("Steer"), 1.0f));
  EXPECT_TRUE(inRange(*findPrefKey("Vehicle0"), std::string("Unlocked")));
}

TEST(PrefRanges, OnePastEachEndReadsClampedOrAsTheDefaultAndSetPrefRefusesIt) {
  for (const auto& [name, k] : everyKey()) {
    for (const PastTheEnd& c : pastBothEnds(name, *k)) {
      SCOPED_TRACE(c.assignment.substr(0, 60));
      Preferences p;
      installPrefRanges(p);
      // The bad value goes in by the plain setter, so the clamping seen below happens on the read.
      store(p, name, c.stored);
      EXPECT_EQ(readAs(p, name, k->type), c.reads.value_or(readersDefault(k->type)));

      // This store has no read rule installed, so the refusal has to come from applyPrefAssignment
      // itself. It returns a message when it refuses and nullopt when it has stored the value.
      Preferences target;
      std::optional<std::string> error = applyPrefAssignment(target, c.assignment);
      ASSERT_TRUE(error) << "stored an out-of-range value";
      EXPECT_NE(error->find(describeRange(*k)), std::string::npos) << *error;
      EXPECT_NE(error->find("'" + name + "'"), std::string::npos) << *error;
      // A refused assignment must leave no trace, not even a clamped value.
      EXPECT_FALSE(target.hasKey(name));
    }
  }
}

TEST(PrefRanges, BothEndsThemselvesAreKeptAndAccepted) {
  for (const auto& [name, k] : everyKey()) {
    // For strings min and max are no values that could be stored, so only numbers have ends to
    // test.
    if (k->type == PrefType::String) continue;
    for (double bound : {k->min, k->max}) {
      SCOPED_TRACE(name + " " + std::to_string(bound));
      Preferences p;
      installPrefRanges(p);
      PrefValue v = k->type == PrefType::Int ? PrefValue(static_cast<int>(bound))
                                             : PrefValue(static_cast<float>(bound));
      store(p, name, v);
      EXPECT_EQ(readAs(p, name, k->type), v);
      Preferences target;
      // std::to_string prints a float with six decimals, which could shift a fine bound to one
      // side, so floats take the store's own text form.
      std::string text = k->type == PrefType::Int
                             ? std::to_string(static_cast<int>(bound))
                             : platform::PrefEntry{name, k->type, v}.valueText();
      EXPECT_FALSE(applyPrefAssignment(target, name + "=" + text));
    }
  }
}

TEST(PrefRanges, NanAndInfinityReadAsTheDefaultForEveryFloatKey) {
  // None of these has a sensible nearest bound, so even a key that clamps must answer with the
  // reader's default.
  const float broken[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (const auto& [name, k] : everyKey()) {
    if (k->type != PrefType::Float) continue;
    for (float v : broken) {
      SCOPED_TRACE(name + " " + std::to_string(v));
      Preferences p;
      installPrefRanges(p);
      p.setFloat(name, v);
      EXPECT_EQ(p.getFloat(name, 0.5f), 0.5f);
      // 1e39 is a plain number but lies above the largest float, about 3.4e38, so it has to be
      // refused like the infinities.
      for (const char* text : {"nan", "inf", "-inf", "1e39"}) {
        Preferences target;
        EXPECT_TRUE(applyPrefAssignment(target, name + "=" + text)) << text;
      }
    }
  }
}

std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(PrefRanges, ALongNameIsCutAtTheCapInCharactersWithoutSplittingOne) {
  struct Case {
    std::string stored, reads;
  } cases[] = {
      {std::string(100'000, 'n'), std::string(kMaxPlayerNameChars, 'n')},
      // The cap counts characters, not bytes: a two-byte character is one.
      {std::string(31, 'a') + "\xC3\xA9" + "b", std::string(31, 'a') + "\xC3\xA9"},
      {std::string(32, 'a') + "\xC3\xA9", std::string(32, 'a')},
      {repeat("\xE6\x97\xA5", 40), repeat("\xE6\x97\xA5", 32)},  // 32 three-byte characters
      {"Ana", "Ana"},
      {"", ""},
  };
  // In the second case 31 letters and a two-byte character make 33 bytes but 32 characters, so
  // both stay and only the b goes. A cut at 32 bytes would leave half a character.
  for (const Case& c : cases) {
    Preferences p;
    installPrefRanges(p);
    p.setString("PlayerName", c.stored);
    // A failure prints the length, since the longest stored name has 100,000 characters.
    EXPECT_EQ(p.getString("PlayerName"), c.reads) << c.stored.size();
  }
}

TEST(PrefRanges, OutOfRangeReadsAreLoggedOnceWithKeyAndValueAndNotWritten) {
  std::vector<std::string> lines;
  int sink = platform::log::addSink([&](platform::LogLevel, std::string_view line) {
    if (line.find("Preferences:") != std::string_view::npos) lines.emplace_back(line);
  });
  Preferences p;
  installPrefRanges(p);
  p.setInt("Coins", -100);
  p.setInt("routeUnlocked", 999);
  // Saving first clears the pending state, so a pending change at the end could only come from the
  // reads.
  p.save();
  // Six reads in all, yet one line per key is expected, in the order the keys were first read.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.getInt("Coins"), 0);
    EXPECT_EQ(p.getInt("routeUnlocked", 1), 15);
  }
  // The sink writes to a local vector, so it is removed before the first ASSERT, which could leave
  // the test early.
  platform::log::removeSink(sink);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("'Coins' holds -100"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("'routeUnlocked' holds 999"), std::string::npos) << lines[1];
  EXPECT_FALSE(p.hasPendingChanges()) << "a read never writes";
  EXPECT_EQ(std::get<int>(p.entries()[0].value), -100) << "the stored value is left as it is";
}

TEST(PrefRanges, KeysOutsideTheTableAndOtherTypesAreLeftToTheReader) {
  Preferences p;
  installPrefRanges(p);
  p.setInt("SomethingElse", -5);
  EXPECT_EQ(p.getInt("SomethingElse"), -5);
  // A string under an Int key is a matter of type, not range: getInt falls back to its caller's
  // default, while getString still returns the text.
  p.setString("Coins", "lots");
  EXPECT_EQ(p.getInt("Coins", 7), 7);
  EXPECT_EQ(p.getString("Coins"), "lots");
}

TEST(Counters, AddingSaturatesAtTheKeysRangeAndNeverWraps) {
  struct Case {
    const char* key;
    std::optional<int> stored;  // nullopt: absent
    // Wider than the counter, so the table can hold 5 plus LLONG_MAX, a sum that overflows even
    // long long. The helper therefore cannot simply add and clamp afterwards.
    long long delta;
    // Both the returned and the stored value. A key outside the table has no range of its own and
    // stops at the limits of int.
    int expected;
  } cases[] = {
      {"Coins", 100, 50, 150},
      {"Coins", kMaxCoins - 1, 1, kMaxCoins},
      {"Coins", kMaxCoins, 1, kMaxCoins},
      {"Coins", 2'147'483'600, 120, kMaxCoins},
      {"Coins", INT_MAX, INT_MAX, kMaxCoins},
      {"Coins", 100, -150, 0},
      {"Coins", INT_MIN, -1, 0},
      {"Coins", -100, 50, 50},  // a stored value below the range counts from its bound
      {"Coins", 5, LLONG_MAX, kMaxCoins},
      {"Coins", 5, LLONG_MIN, 0},
      {"Coins", std::nullopt, 20, 20},
      {"LevelsUnlocked_s", 14, 1, 15},
      {"LevelsUnlocked_s", 15, 1, 15},
      {"routeUnlocked", 15, 1, 15},
      {"Parking_LevelsUnlocked_s", 10, 1, 10},
      {"TorqueLevel0", 5, 1, 5},
      {"TorqueLevel0", INT_MAX, 1, 5},
      {"NotAGameKey", INT_MAX, 1, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored.value_or(-1)) + " + " +
                 std::to_string(c.delta));
    // Without the read rule too: the helper must not rely on the store to clamp.
    for (bool rule : {false, true}) {
      Preferences p;
      // addToCounter takes no store, so the scope publishes this one for it to work on.
      Preferences::Scope scope(p);
      if (rule) installPrefRanges(p);
      if (c.stored) p.setInt(c.key, *c.stored);
      EXPECT_EQ(addToCounter(c.key, c.delta), c.expected);
      // With the rule gone the next read shows the raw number. Otherwise a wrong stored value
      // could be clamped on reading and pass.
      p.setReadRule(nullptr);
      EXPECT_EQ(p.getInt(c.key), c.expected) << "stored";
    }
  }
}

TEST(Counters, AddCoinsReadsAnAbsentBalanceAsNoCoins) {
  Preferences p;
  Preferences::Scope scope(p);
  EXPECT_EQ(addCoins(10), 10);
  // 10 less 100 would be -90; the balance stops at 0.
  EXPECT_EQ(addCoins(-100), 0);
  // The bare helper knows no key, so it stops at the ends of int.
  EXPECT_EQ(saturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(saturatingAdd(INT_MIN, -1), INT_MIN);
}

}  // namespace
