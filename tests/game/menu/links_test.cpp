// The link settings file: the game's own file loads, and each kind of fault names the file,
// the entry and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/menu/menu_links.h"

namespace {

// Link settings are read from a file by load() or from a text by parse(), whose second argument is
// the name used in messages; faults come back as a thrown LinksError. This text is the valid base:
// the fault table changes one spot of a fresh copy per case, so each search string in the table
// has to occur in it.
const char* kGood = R"({
  // comments are allowed
  "storePage": "https://store.example/details?id=",
  "packageId": "games.citybus.driver",
  "publisherPage": "https://store.example/dev?id=1",
  "privacyPolicy": "https://citybus.example/privacy",
  "shareText": "Drive a bus!",
  "otherGames": ["https://a.example/1", "https://a.example/2", "https://a.example/3",
                 "https://a.example/4"]
})";

TEST(MenuLinksFile, TheGamesOwnFileLoads) {
  // The path starts from the source directory set at build time, so the test doesn't depend on
  // where it is run.
  auto file = std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets" / MenuLinks::kFileName;
  MenuLinks links = MenuLinks::load(file);
  EXPECT_EQ(links.ownPage().rfind("https://", 0), 0u);
  EXPECT_FALSE(links.otherGames[3].empty());
}

TEST(MenuLinksFile, GoodTextParses) {
  MenuLinks links = MenuLinks::parse(kGood, "links.json");
  // The own page is storePage with packageId joined directly behind it.
  EXPECT_EQ(links.ownPage(), "https://store.example/details?id=games.citybus.driver");
  EXPECT_EQ(links.otherGames[1], "https://a.example/2");
}

TEST(MenuLinksFile, FaultsNameTheFileTheEntryAndTheFault) {
  struct Case {
    std::string from, to;  // replaced in the good text
    std::string entry, fault;
  };
  // Renaming shareText leaves one unknown and one missing entry, and the unknown one is expected
  // in the message. List positions count from 0, so otherGames[1] is the second address.
  const Case cases[] = {
      {"\"shareText\": \"Drive a bus!\",", "", "shareText", "missing"},
      {"\"shareText\"", "\"sharetext\"", "sharetext", "unknown entry"},
      {"\"https://citybus.example/privacy\"", "\"http://citybus.example/privacy\"", "privacyPolicy",
       "is not an https:// address"},
      {"\"https://citybus.example/privacy\"", "42", "privacyPolicy", "must be a text address"},
      {"\"https://a.example/4\"", "\"https://a.example/4\", \"https://a.example/5\"", "otherGames",
       "exactly 4"},
      {"\"https://a.example/2\"", "\"https://a.example/ x\"", "otherGames[1]", "white space"},
      {"games.citybus.driver", "games citybus", "packageId", "not a package identifier"},
      {"{", "[", "(file)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string text = kGood;
    // Only the first match is replaced; for the "{" case that is the opening brace of the whole
    // text.
    auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      MenuLinks::parse(text, "assets/links.json");
      // Reached only when parse() returns without throwing. It records the failure and lets the
      // remaining cases run.
      ADD_FAILURE() << "accepted: " << c.entry;
    } catch (const LinksError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("assets/links.json"), std::string::npos) << m;
      EXPECT_NE(m.find(c.entry), std::string::npos) << m;
      EXPECT_NE(m.find(c.fault), std::string::npos) << m;
    }
  }
}

TEST(MenuLinksFile, AMissingFileSaysSo) {
  try {
    MenuLinks::load("/nonexistent/links.json");
    ADD_FAILURE();
  } catch (const LinksError& e) {
    // Any other exception type would pass the handler by and fail the test.
    EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos);
  }
}

}  // namespace
