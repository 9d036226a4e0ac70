// The endless scene's controller: its buttons found by position, pause and resume with the
// player's sound setting, restart and the menu through the loading display, and what the
// display shows for a load's progress.

#include "game/modes/endless.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/modes/modes_fixture.h"

namespace modes_test {
namespace {

using platform::GameObject;

GameObject* child(platform::Scene& s, GameObject* parent, const std::string& name) {
  return s.createObject(name, parent ? &parent->transform() : nullptr);
}

// The canvas Endless expects; `panels` of its three panels are made, each with `buttons` buttons.
struct Canvas {
  GameObject* controls = nullptr;
  GameObject* ui = nullptr;
  std::vector<std::vector<platform::Button*>> buttons;
  GameObject* loading = nullptr;
};

Canvas buildCanvas(platform::Scene& s, int panels = 3, int missingButtonOfPanel = -1) {
  Canvas c;
  c.controls = child(s, nullptr, "Controls");
  c.controls->setTag("Player");
  c.ui = child(s, nullptr, "Canvas");
  c.ui->setTag("UI");
  const int counts[3] = {3, 2, 3};
  for (int p = 0; p < 4; ++p) {
    GameObject* panel = child(s, c.ui, "Panel " + std::to_string(p));
    if (p >= 3) continue;
    if (p >= panels) continue;  // an empty panel: no buttons at all
    child(s, panel, "Title");
    c.buttons.emplace_back();
    for (int b = 0; b < counts[p]; ++b) {
      GameObject* o = child(s, panel, "Button " + std::to_string(b));
      if (p == missingButtonOfPanel && b == 0) continue;  // a plain object where a button goes
      c.buttons.back().push_back(o->addComponent<platform::Button>());
    }
    panel->setActive(false);
  }
  c.loading = child(s, c.ui, "Loading");
  child(s, c.loading, "Bar")->addComponent<platform::Image>();
  child(s, c.loading, "Label");
  child(s, c.loading, "Percent")->addComponent<platform::Text>();
  c.loading->setActive(false);
  return c;
}

struct EndlessWorld : ModesWorld {
  Canvas canvas;
  Endless* endless = nullptr;
  explicit EndlessWorld(int panels = 3, int missingButtonOfPanel = -1) {
    build = [this, panels, missingButtonOfPanel](platform::Scene& s) {
      canvas = buildCanvas(s, panels, missingButtonOfPanel);
      endless = child(s, nullptr, "Endless")->addComponent<Endless>();
    };
    load();
  }
};

TEST(EndlessLoadingDisplay, ShowsTheProgressAndLetsTheSceneInAtNinetyPercent) {
  struct Case {
    float progress;
    float fill;
    const char* text;
    bool activate;
  };
  const Case cases[] = {
      {0.0f, 0.0f, "0%", false},      {0.45f, 0.5f, "45%", false},
      {0.899f, 0.999f, "89%", false},  // the fraction is dropped, never rounded up
      {0.9f, 1.0f, "100%", true},     {1.0f, 1.0f / 0.9f, "100%", true},
  };
  for (const Case& c : cases) {
    const Endless::LoadingView v = Endless::loadingView(c.progress);
    EXPECT_NEAR(v.fill, c.fill, 1e-3f) << c.progress;
    EXPECT_EQ(v.text, c.text) << c.progress;
    EXPECT_EQ(v.activate, c.activate) << c.progress;
  }
}

TEST(EndlessSetUp, FindsItsCanvasesByTagAndWiresEveryButton) {
  EndlessWorld w;
  ASSERT_NE(w.endless, nullptr);
  EXPECT_EQ(w.endless->ControlCanvas.get(), w.canvas.controls);
  EXPECT_EQ(w.endless->GamePlayCanvas.get(), w.canvas.ui);
  EXPECT_EQ(w.endless->Loading.get(), w.canvas.loading);
  EXPECT_NE(w.endless->LoadingBar.get(), nullptr);
  EXPECT_NE(w.endless->LoadingBarTex.get(), nullptr);
  EXPECT_EQ(w.endless->wiredButtons(), 8);
  EXPECT_EQ(w.engine.time().timeScale(), 1.0);
}

TEST(EndlessSetUp, AMissingPanelOrButtonStopsTheWiringThere) {
  {
    EndlessWorld w(/*panels=*/1);  // the failure panel has no buttons
    EXPECT_EQ(w.endless->wiredButtons(), 3);
    EXPECT_EQ(w.endless->Loading.get(), w.canvas.loading) << "the loading display is still found";
  }
  {
    EndlessWorld w(3, /*missingButtonOfPanel=*/1);
    EXPECT_EQ(w.endless->wiredButtons(), 3) << "the failure panel's first button is missing";
  }
}

TEST(EndlessPause, PauseStopsTimeAndSoundAndHidesTheControls) {
  EndlessWorld w;
  w.store.setInt("SoundEnabled", 1);
  w.endless->Pause();
  EXPECT_EQ(w.engine.time().timeScale(), 0.0);
  EXPECT_TRUE(w.audio->paused());
  EXPECT_FALSE(w.canvas.controls->activeSelf());
}

TEST(EndlessPause, ResumeFollowsTheSoundSettingAndShowsTheControlsATenthLater) {
  struct Case {
    const char* name;
    int sound;  // -1: the key is absent (reads on, as the menu shows it)
    bool muted;
  };
  for (const Case& c : {Case{"absent", -1, false}, Case{"off", 0, true}, Case{"on", 1, false}}) {
    EndlessWorld w;
    if (c.sound >= 0) w.store.setInt("SoundEnabled", c.sound);
    w.endless->Pause();
    // The pause panel's Resume is its button 1.
    w.canvas.buttons[0][0]->onClick.invoke();
    EXPECT_EQ(w.engine.time().timeScale(), 1.0) << c.name;
    EXPECT_EQ(w.audio->paused(), c.muted) << c.name;
    EXPECT_FALSE(w.canvas.controls->activeSelf()) << c.name << ": not yet";
    w.frames(9);  // 0.15 s
    EXPECT_TRUE(w.canvas.controls->activeSelf()) << c.name;
  }
}

TEST(EndlessRestart, ReloadsTheSceneThroughTheLoadingDisplay) {
  EndlessWorld w;
  const platform::Scene* before = &w.scene();
  w.endless->Pause();
  w.canvas.buttons[0][1]->onClick.invoke();  // the pause panel's Restart
  EXPECT_EQ(w.engine.time().timeScale(), 1.0);
  EXPECT_TRUE(w.canvas.loading->activeSelf());
  // 0.1 s before the load starts, then 0.3 s before the display lets the scene in.
  w.frames(20);
  EXPECT_EQ(&w.scene(), before) << "a third of a second in: still loading";
  w.frames(20);
}

TEST(EndlessRestart, EveryPanelsMenuButtonGoesBackToTheStart) {
  for (int panel : {0, 1, 2}) {
    EndlessWorld w;
    w.canvas.buttons[static_cast<std::size_t>(panel)].back()->onClick.invoke();
    EXPECT_TRUE(w.canvas.loading->activeSelf());
    w.frames(60);
    EXPECT_EQ(w.scene().buildIndex(), 0) << "panel " << panel;
  }
}

TEST(EndlessRestart, NextReloadsWithoutTheLoadingOverlay) {
  EndlessWorld w;
  const platform::Scene* before = &w.scene();
  w.canvas.buttons[2][0]->onClick.invoke();  // the completion panel's Next
  EXPECT_FALSE(w.canvas.loading->activeSelf());
  w.frames(60);
  EXPECT_NE(&w.scene(), before);
  EXPECT_EQ(w.scene().buildIndex(), 1);
}

}  // namespace
}  // namespace modes_test
