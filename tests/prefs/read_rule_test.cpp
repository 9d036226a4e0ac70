// The read rule: the store stays game-agnostic, the rule decides what a read of a refused value
// gives, and looking at a value never changes the file.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "temp_dir.h"

namespace {

using platform::PrefCorrection;
using platform::Preferences;
using platform::PrefValue;

// Ints above 10 read as 10, negative ints as the reader's default, strings "bad" as "good",
// and one key turns into a float (a rule answering another type reads as the default).
std::optional<PrefCorrection> rule(std::string_view key, const PrefValue& v) {
  if (key == "Retyped") return PrefCorrection{PrefValue(1.5f)};
  if (const int* i = std::get_if<int>(&v)) {
    if (*i > 10) return PrefCorrection{PrefValue(10)};
    if (*i < 0) return PrefCorrection{};
  }
  if (const auto* s = std::get_if<std::string>(&v); s && *s == "bad") {
    return PrefCorrection{PrefValue(std::string("good"))};
  }
  return std::nullopt;
}

TEST(ReadRule, CorrectsWhatItRefusesAndPassesTheRest) {
  struct Case {
    PrefValue stored;
    PrefValue reads;  // with -7 / 0.25f / "dflt" as the reader's default
  } cases[] = {
      {5, 5},
      {10, 10},
      {11, 10},
      {1000, 10},
      {-1, -7},
      {0.5f, 0.5f},
      {std::string("bad"), std::string("good")},
      {std::string("fine"), std::string("fine")},
  };
  for (const Case& c : cases) {
    Preferences p;
    p.setReadRule(rule);
    if (const int* i = std::get_if<int>(&c.stored)) p.setInt("K", *i);
    if (const float* f = std::get_if<float>(&c.stored)) p.setFloat("K", *f);
    if (const auto* s = std::get_if<std::string>(&c.stored)) p.setString("K", *s);
    PrefValue got = std::holds_alternative<int>(c.reads)     ? PrefValue(p.getInt("K", -7))
                    : std::holds_alternative<float>(c.reads) ? PrefValue(p.getFloat("K", 0.25f))
                                                             : PrefValue(p.getString("K", "dflt"));
    EXPECT_EQ(got, c.reads);
  }
  Preferences p;
  p.setReadRule(rule);
  p.setInt("Retyped", 3);
  EXPECT_EQ(p.getInt("Retyped", 42), 42) << "a correction of another type is no int";
  p.setReadRule(nullptr);
  EXPECT_EQ(p.getInt("Retyped", 42), 3) << "no rule, the stored value";
}

TEST_F(TempDirTest, ReadRuleLogsEachRefusedValueOnceAndNeverWritesTheFile) {
  {
    Preferences p(dir());
    p.setInt("Big", 99);
    p.setString("Name", "bad");
  }
  const auto file = dir() / Preferences::kFileName;
  auto bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();

  std::vector<std::string> lines;
  int sink = platform::log::addSink(
      [&](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  {
    Preferences p(dir());
    p.setReadRule(rule);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p.getInt("Big"), 10);
      EXPECT_EQ(p.getString("Name"), "good");
    }
    EXPECT_FALSE(p.hasPendingChanges());
  }
  platform::log::removeSink(sink);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("'Big' holds 99"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("reading 10"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("'Name' holds bad"), std::string::npos) << lines[1];
  EXPECT_EQ(bytes(), before) << "looking changed the file";
}

}  // namespace
