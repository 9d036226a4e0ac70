// Every key the game reads or writes is a typed constant of the key table: the sources name no
// key by a bare string nor call the store's own reads and writes, and every constant of
// pref_keys.h is in the table with its type and a default inside its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/state/pref_keys.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefType;

fs::path sourceDir() {
  if (const char* dir = std::getenv("CITYBUS_SOURCE_DIR")) return dir;
  return CITYBUS_SOURCE_DIR;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct BareKey {
  int line;
  std::string key;
};

// Calls that name a preference key by a string literal: the store's own reads, writes and
// presence tests, the counter helper and the bus-key builder. Whitespace (line breaks too) may
// stand between the call and its first argument.
std::vector<BareKey> bareKeyUses(const std::string& text) {
  static const std::regex call(
      R"re(\b(getInt|getFloat|getString|setInt|setFloat|setString|hasKey|deleteKey|addToCounter|)re"
      R"re(busKey)\s*\(\s*"([^"]*)")re");
  std::vector<BareKey> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
       ++it) {
    const auto at = text.begin() + it->position();
    out.push_back({1 + static_cast<int>(std::count(text.begin(), at, '\n')), (*it)[2].str()});
  }
  return out;
}

TEST(pref_key_usage, TheScanFindsBareKeysInEveryForm) {
  struct Case {
    const char* text;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {R"(int c = prefs().getInt("Coins");)", {"Coins"}},
      {R"(p.setFloat("Steer", 1.0f); p->hasKey("FirstTime");)", {"Steer", "FirstTime"}},
      {"platform::Preferences::instance()\n    .getString(\n        \"PlayerName\", \"\");",
       {"PlayerName"}},
      {R"(addToCounter("LevelsUnlocked_s", 1); busKey("Speed", n);)",
       {"LevelsUnlocked_s", "Speed"}},
      {R"(deleteKey("Cam");)", {"Cam"}},
      // The typed forms and strings that are no keys pass.
      {R"(getPref(prefs(), pref::kCoins); setPref(pref::kSteer, 1.0f);)", {}},
      {R"(scene.createObject("Traffic" + name); log("getInt is fine"))", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const BareKey& b : bareKeyUses(c.text)) found.push_back(b.key);
    EXPECT_EQ(found, c.keys) << c.text;
  }
  EXPECT_EQ(bareKeyUses("a\nb\n  getInt(\"Coins\")").at(0).line, 3);
}

// Direct calls of the store's own typed reads and writes (whatever names the key): outside the
// key table's own helpers every read goes through getPref/setPref and a constant, so that no
// read can pick a default of its own.
std::vector<int> directStoreCalls(const std::string& text) {
  static const std::regex call(
      R"re((\.|->)\s*(getInt|getFloat|getString|setInt|setFloat|setString|hasKey|deleteKey)\s*\()re");
  std::vector<int> lines;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
       ++it) {
    lines.push_back(
        1 + static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n')));
  }
  return lines;
}

TEST(pref_key_usage, TheScanFindsDirectStoreCalls) {
  EXPECT_EQ(directStoreCalls("prefs().getInt(key);\np->setFloat(k, 1);\nx. hasKey (k);"),
            (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(
      directStoreCalls("getPref(prefs(), pref::kCoins); setPref(pref::kSteer, 1);").empty());
}

TEST(pref_key_usage, NoSourceNamesAKeyByABareString) {
  const fs::path root = sourceDir();
  ASSERT_TRUE(fs::is_directory(root / "game")) << root;
  int files = 0;
  for (const char* top : {"app", "game", "scenes"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file()) continue;
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      // The table itself and the counter helper take key names as they are.
      const std::string rel = fs::relative(path, root).generic_string();
      if (rel.starts_with("game/state/pref_keys.") || rel == "game/state/coins.cpp") continue;
      ++files;
      const std::string text = readFile(path);
      // The first-run defaults test their table's guards, whose keys the key table's tests
      // check one by one.
      if (rel != "game/state/first_run_defaults.cpp") {
        for (int line : directStoreCalls(text)) {
          ADD_FAILURE() << rel << ":" << line
                        << " calls the preference store directly; read and write through "
                           "getPref/setPref and a pref:: constant";
        }
      }
      for (const BareKey& b : bareKeyUses(text)) {
        ADD_FAILURE() << rel << ":" << b.line << " names preference key '" << b.key
                      << "' by a bare string"
                      << (findPrefKey(b.key) || findPrefKey(b.key + "0")
                              ? "; use its pref:: constant"
                              : ", and the key table does not know it");
      }
    }
  }
  EXPECT_GT(files, 100);
}

// The constants as pref_keys.h declares them: kind, name and default as written.
struct DeclaredKey {
  std::string kind;  // "Int", "Float", "String", with "Family" after it for a bus family
  std::string name;
  std::string defaultText;
};

std::vector<DeclaredKey> declaredKeys() {
  const std::string header = readFile(sourceDir() / "game/state/pref_keys.h");
  static const std::regex decl(
      R"re(inline constexpr (Int|Float|String)PrefKey(Family)? k\w+\{"([^"]*)", ([^}]*)\};)re");
  std::vector<DeclaredKey> out;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), decl);
       it != std::sregex_iterator(); ++it) {
    out.push_back({(*it)[1].str() + (*it)[2].str(), (*it)[3].str(), (*it)[4].str()});
  }
  return out;
}

TEST(pref_key_usage, EveryConstantIsInTheTableWithItsTypeAndAnInRangeDefault) {
  const std::vector<DeclaredKey> declared = declaredKeys();
  ASSERT_FALSE(declared.empty());
  std::set<std::string> names;
  std::size_t fixed = 0, families = 0;
  for (const DeclaredKey& d : declared) {
    SCOPED_TRACE(d.name);
    EXPECT_TRUE(names.insert(d.name).second) << "declared twice";
    const bool family = d.kind.ends_with("Family");
    (family ? families : fixed)++;
    const PrefKey* k = findPrefKey(family ? d.name + "0" : d.name);
    ASSERT_NE(k, nullptr) << "not in the key table";
    EXPECT_EQ(k->name, d.name);
    const std::string kind = family ? d.kind.substr(0, d.kind.size() - 6) : d.kind;
    const PrefType type = kind == "Int"     ? PrefType::Int
                          : kind == "Float" ? PrefType::Float
                                            : PrefType::String;
    EXPECT_EQ(k->type, type);
    platform::PrefValue def;
    switch (k->type) {
      case PrefType::Int:
        def = static_cast<int>(k->defaultNumber);
        // A default may be a named constant ("traffic_density::kWhenAbsent"); a number must
        // be the table's.
        if (std::isdigit(static_cast<unsigned char>(d.defaultText[0])) || d.defaultText[0] == '-') {
          EXPECT_EQ(std::to_string(std::get<int>(def)), d.defaultText);
        }
        break;
      case PrefType::Float:
        def = static_cast<float>(k->defaultNumber);
        EXPECT_FLOAT_EQ(std::get<float>(def), std::stof(d.defaultText));
        break;
      case PrefType::String:
        def = std::string(k->defaultText);
        EXPECT_EQ("\"" + std::get<std::string>(def) + "\"", d.defaultText);
        break;
    }
    EXPECT_TRUE(inRange(*k, def)) << "the default lies outside " << describeRange(*k);
  }
  // And the other way round: no table entry without its constant.
  EXPECT_EQ(fixed, prefKeys().size());
  EXPECT_EQ(families, prefKeyFamilies().size());
}

// The readers of a key once disagreed on what its absence means; now each key has one answer,
// and the table lists the same one (the --prefs listing shows it).
TEST(pref_key_usage, AnAbsentKeyReadsItsOneDefaultEverywhere) {
  platform::Preferences store;
  platform::Preferences::Scope scope(store);
  struct Case {
    const IntPrefKey& key;
    int absent;
  };
  for (const Case& c : {Case{pref::kCoins, 0}, Case{pref::kTraffic, traffic_density::kHeavy},
                        Case{pref::kPdCurrentLevel, 1}, Case{pref::kSoundEnabled, 1},
                        Case{pref::kLevelsUnlockedS, 1}, Case{pref::kCam, 1}}) {
    SCOPED_TRACE(c.key.name);
    EXPECT_EQ(getPref(store, c.key), c.absent);
    EXPECT_EQ(getPref(c.key), c.absent) << "through the published store";
    ASSERT_NE(findPrefKey(c.key.name), nullptr);
    EXPECT_EQ(findPrefKey(c.key.name)->defaultNumber, c.absent);
  }
  EXPECT_EQ(getPref(store, pref::kVehicle, 3), "Locked");
  EXPECT_EQ(getPref(store, pref::kSpeed, 12), 0);
  setPref(store, pref::kSpeed, 12, 4);
  EXPECT_EQ(store.getInt("Speed12"), 4) << "a family key is the prefix and the bus index";
  EXPECT_FALSE(hasPref(store, pref::kCoins));
  setPref(pref::kCoins, 7);
  EXPECT_TRUE(hasPref(store, pref::kCoins));
}

}  // namespace
