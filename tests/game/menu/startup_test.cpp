// The start-up scene: the splash's timings, the loading screen's defaults, bar and text, and
// the plain menu loader.
#include <algorithm>

#include "game/menu/load_scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// The fraction is limited to 0..1 and shown as a percentage without trailing zeros: 0.125 gives
// "12.5 %", 1.7 gives "100 %" and -0.2 gives "0 %". At most three decimals appear in these rows,
// as in "33.333 %".
TEST(LoadingText, ShortestDecimalPercent) {
  struct Case {
    float progress;
    const char* text;
  };
  for (Case c : {Case{0.45f, "45 %"}, Case{0, "0 %"}, Case{0.9f, "90 %"}, Case{1, "100 %"},
                 Case{0.125f, "12.5 %"}, Case{1.7f, "100 %"}, Case{-0.2f, "0 %"},
                 Case{0.333333f, "33.333 %"}}) {
    EXPECT_EQ(Load_Scene::progressText(c.progress), c.text) << c.progress;
  }
}

class LoadingScreenTest : public ::testing::Test {
 protected:
  StartupWorld w;
  Load_Scene* loading = nullptr;
  platform::Ref<platform::Slider> bar;
  platform::Ref<platform::Text> text, version;

  // Seeds for the store must be written before this call. The widgets are assigned while the
  // object is hidden, and activating it comes last, so the component never starts with empty
  // references.
  void make() {
    auto* o = w.hiddenObject("Loading");
    loading = o->addComponent<Load_Scene>();
    bar = platform::makeSlider(*w.root, "Loadingbar", 0, 1, 0);
    text = platform::makeText(*w.root, "LoadingText", "");
    version = platform::makeText(*w.root, "VersionText", "v1.0");
    loading->Loadingbar = bar;
    loading->LoadingText = text;
    loading->VersionText = version;
    o->setActive(true);
  }
};

// The store begins empty, so 500 coins and the unlocked first bus can only be defaults written at
// start.
TEST_F(LoadingScreenTest, FirstStartWritesTheDefaultsAndMarksTheStart) {
  make();
  w.frame();
  EXPECT_EQ(w.store.getInt("GameStarted"), 1);
  EXPECT_EQ(w.store.getInt("Coins"), 500);
  EXPECT_EQ(w.store.getString("Vehicle0"), "Unlocked");
}

TEST_F(LoadingScreenTest, AReturningPlayerKeepsTheirCoins) {
  w.store.setInt("Coins", 80);
  // A leftover return code of 3 must be cleared to 0 even though the coins are kept.
  w.store.setInt("CameFromScene", 3);
  make();
  w.frame();
  EXPECT_EQ(w.store.getInt("Coins"), 80);
  EXPECT_EQ(w.store.getInt("CameFromScene"), 0);
}

TEST_F(LoadingScreenTest, TheBarAndTextFollowTheMenuLoadUntilItOpens) {
  make();
  std::vector<float> values;
  std::vector<std::string> texts;
  // The limit of 40 frames turns a load that never finishes into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 40 && w.sceneName() == "Startup"; ++i) {
    w.frame();
    // The slider belongs to the start-up scene, so its reference is tested before sampling, in
    // case that frame opened the menu.
    if (bar) {
      values.push_back(bar->value());
      texts.push_back(text->text);
    }
  }
  EXPECT_EQ(w.sceneName(), "UI");
  // Fatal on purpose: values.back() below needs at least one sample.
  ASSERT_GE(values.size(), 3u);
  // Equal neighbours pass; only a bar that moves backwards fails.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_GT(values.back(), 0.5f);  // the raw progress, not rescaled: the platform stops at 0.9
  EXPECT_LE(values.back(), 0.9f);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Bar and text are sampled in the same frame, so this also catches a text lagging one step
    // behind.
    EXPECT_EQ(texts[i], Load_Scene::progressText(values[i])) << i;
  }
}

TEST_F(LoadingScreenTest, TheVersionTextIsLeftAlone) {
  make();
  w.frames(3);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->text, "v1.0");
}

TEST_F(LoadingScreenTest, HeadlessRunsSkipTheShaderWarmUpAndStillLoad) {
  std::vector<std::string> lines;
  // The sink writes into the local vector by reference, so it is removed before that vector goes
  // out of scope.
  int sink = platform::log::addSink(
      [&lines](platform::LogLevel, std::string_view m) { lines.emplace_back(m); });
  make();
  w.frames(10);
  platform::log::removeSink(sink);
  for (const auto& l : lines) EXPECT_EQ(l.find("Shaders/variants"), std::string::npos) << l;
  EXPECT_EQ(w.sceneName(), "UI");
}

}  // namespace
}  // namespace startup_test
