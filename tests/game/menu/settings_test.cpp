// The settings screens: hold buttons for the volume and sensitivity bars, traffic density,
// the control scheme choice, the hand-over to a running level, and the simple slider panel.
#include "game/audio/audio_manager.h"
#include "game/menu/menu_audio_manager.h"
#include "game/menu/setting_controller.h"
#include "menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace menu_test {
namespace {

// Holds and releases the screen's named buttons over frames of 0.05 s and reads the bars, the
// sound and the store afterwards. The order of the setup matters: makeWorld() brings an empty
// store, stored values go in next, and addScreen() comes last because the screen reads them as it
// is created. build() does both at once for tests that need nothing stored. In build position 2 a
// release also passes the bars on to the level's AudioManager.
class SettingsScreenTest : public ::testing::Test {
 protected:
  std::unique_ptr<MenuWorld> w;
  SettingController* settings = nullptr;
  platform::AudioSource* music = nullptr;

  void build(int buildIndex = 1, float fill = 0.5f) {
    makeWorld(buildIndex);
    addScreen(fill);
  }
  void makeWorld(int buildIndex = 1) {
    w.reset();  // the old world's store goes before the new one is published
    w = std::make_unique<MenuWorld>(buildIndex);
    buildIndex_ = buildIndex;
  }
  // The screen, with every bar at fill as the scene sets it.
  void addScreen(float fill = 0.5f) {
    int buildIndex = buildIndex_;
    auto* musicObject = w->object("Music");
    music = musicObject->addComponent<platform::AudioSource>();
    // Position 1 is the menu with its own audio manager; any other position gets the level's.
    // Either one is made before the settings screen, so it is already there when the screen
    // starts.
    if (buildIndex == 1) {
      auto* audioObject = w->hiddenObject("MenuAudio");
      audioObject->addComponent<MenuAudioManager>()->Music = music;
      audioObject->setActive(true);
    } else {
      auto* audioObject = w->hiddenObject("Audio");
      audioObject->addComponent<AudioManager>()->Music = music;
      audioObject->setActive(true);
    }
    auto* o = w->hiddenObject("Settings");
    settings = o->addComponent<SettingController>();
    auto bar = [&](const char* name) {
      auto* img = w->image(name);
      // Set while the screen is still hidden, so a bar that later differs was changed by the
      // screen or by the test.
      img->fillAmount = fill;
      return platform::Ref<platform::Image>(img);
    };
    settings->musicVolLevelImages = bar("MusicBar");
    settings->environmentVolLevelImages = bar("AmbientBar");
    settings->engineVolLevelImages = bar("EngineBar");
    settings->busFXVolLevelImages = bar("BusFxBar");
    settings->buttonVolLevelImages = bar("ButtonBar");
    settings->sensitivityLevelImages = bar("SteerBar");
    settings->trafficOpacityVolLevelImages = bar("TrafficBar");
    for (int i = 0; i < 3; ++i) {
      auto* b = w->object("Scheme" + std::to_string(i));
      // mark() looks at the first child, so this has to stay the first object under the button.
      w->object("Mark", b);
      settings->controlSelectionBtns.push_back(b->handle());
    }
    o->setActive(true);
    w->frame(0.05);
  }
  // A held button moves its bar by 0.05 in each frame of 0.05 s, so five frames take 0.5 to 0.75
  // or down to 0.25. The release comes after the last frame, and the tests read the key only then.
  void hold(const std::string& name, int frames) {
    settings->VolBtnPressed(name);
    w->frames(frames, 0.05);
    settings->VolBtnUpPressed(name);
  }
  int buildIndex_ = 1;
  bool mark(int i) {
    return settings->controlSelectionBtns[i]
        .get()
        ->transform()
        .children()
        .front()
        ->gameObject()
        .activeSelf();
  }
};

TEST_F(SettingsScreenTest, HoldingMusicUpRaisesTheBarAndTheMusicFrameByFrame) {
  build();
  // Nothing was stored, so the screen has read this bar as 0; it is put back to half before the
  // press.
  settings->musicVolLevelImages->fillAmount = 0.5f;
  // Pressed and released by hand instead of through hold(), to see the bar and the music after a
  // single frame: 0.5 becomes 0.55, and four more frames reach 0.75.
  settings->VolBtnPressed("musicUp");
  w->frame(0.05);
  EXPECT_NEAR(settings->musicVolLevelImages->fillAmount, 0.55f, 1e-5);
  EXPECT_NEAR(music->volume(), 0.55f, 1e-5);
  w->frames(4, 0.05);
  settings->VolBtnUpPressed("musicUp");
  EXPECT_NEAR(settings->musicVolLevelImages->fillAmount, 0.75f, 1e-5);
  EXPECT_NEAR(music->volume(), 0.75f, 1e-5);
  EXPECT_NEAR(w->store.getFloat("MusicVol"), 0.75f, 1e-5);
  EXPECT_FALSE(settings->isPressed());
}

TEST_F(SettingsScreenTest, EveryHoldButtonWritesItsKeyOnRelease) {
  struct Case {
    const char* button;
    const char* key;
    float expected;
  };
  const Case cases[] = {
      {"musicDown", "MusicVol", 0.25f},     {"envirUp", "AmbientVol", 0.75f},
      {"engineDown", "EngineVol", 0.25f},   {"busFxUp", "BusFxVol", 0.75f},
      {"buttonFxDown", "ButtonVol", 0.25f}, {"SteeringSenUp", "Steer", 0.75f},
  };
  for (const Case& c : cases) {
    // A new world for each button, so a key written by an earlier case cannot pass for this one's.
    makeWorld();
    w->store.setFloat("MusicVol", 0.5f);  // read into the bar when the screen is made
    w->store.setFloat("ButtonVol", 0.5f);
    addScreen();
    hold(c.button, 5);
    // The default of -1 tells a key that was never written from any value a bar can have.
    EXPECT_NEAR(w->store.getFloat(c.key, -1), c.expected, 1e-5) << c.button;
  }
}

TEST_F(SettingsScreenTest, BarsStopAtTheirEnds) {
  build(1, 0.9f);
  // Ten frames would carry 0.9 to 1.4, and the thirty below would carry 1.0 to -0.5; the stored
  // values stop at 1 and 0.
  hold("engineUp", 10);
  EXPECT_FLOAT_EQ(w->store.getFloat("EngineVol"), 1.0f);
  hold("engineDown", 30);
  EXPECT_FLOAT_EQ(w->store.getFloat("EngineVol"), 0.0f);
}

TEST_F(SettingsScreenTest, UnknownButtonNamesWriteNothing) {
  build();
  // Button names are matched by case: musicUp is the real one, so this hold moves no bar.
  hold("MusicUp", 5);
  // The screen read MusicVol when it was made, so this also shows that reading an absent key does
  // not create it.
  EXPECT_FALSE(w->store.hasKey("MusicVol"));
  EXPECT_FLOAT_EQ(settings->musicVolLevelImages->fillAmount, 0.0f);  // read from the store
}

TEST_F(SettingsScreenTest, MenuScreenReadsMusicAndButtonVolumesWhenCreated) {
  makeWorld();
  w->store.setFloat("MusicVol", 0.3f);
  w->store.setFloat("ButtonVol", 0.8f);
  // Stored only to show that the menu leaves it alone: the engine bar must not turn to 0.1.
  w->store.setFloat("EngineVol", 0.1f);
  addScreen();
  EXPECT_EQ(settings->sceneIndex(), 1);
  EXPECT_FLOAT_EQ(settings->musicVolLevelImages->fillAmount, 0.3f);
  EXPECT_FLOAT_EQ(settings->buttonVolLevelImages->fillAmount, 0.8f);
  // The other bars keep the scene's fill.
  EXPECT_FLOAT_EQ(settings->engineVolLevelImages->fillAmount, 0.5f);
}

TEST_F(SettingsScreenTest, EngineBarInTheMenuChangesNoSound) {
  build();
  hold("engineUp", 2);
  EXPECT_NEAR(w->store.getFloat("EngineVol"), 0.6f, 1e-5);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);  // the menu music took the stored 0
}

TEST_F(SettingsScreenTest, InTheGameplaySceneReleaseHandsTheBarsToTheLevel) {
  makeWorld(2);
  w->store.setFloat("MusicVol", 0.5f);
  addScreen();
  EXPECT_EQ(settings->sceneIndex(), 2);
  // An ASSERT, because the lines below go through this pointer.
  ASSERT_NE(AudioManager::instance, nullptr);
  hold("engineUp", 2);
  EXPECT_NEAR(AudioManager::instance->EngineVol, 0.6f, 1e-5);
  // These two bars were not held; the release hands them over along with the engine's, at the 0.5
  // that addScreen() gave them.
  EXPECT_NEAR(AudioManager::instance->AmbientVol, 0.5f, 1e-5);
  EXPECT_NEAR(AudioManager::instance->BusVol, 0.5f, 1e-5);
  // The music bar began at the stored 0.5, so two frames down leave 0.4, and the playing source
  // follows it.
  hold("musicDown", 2);
  EXPECT_NEAR(music->volume(), 0.4f, 1e-5);
}

// Four steps, 0 none to 3 heavy; each press stores the density it lands on, and the ends hold.
TEST_F(SettingsScreenTest, TrafficDensitySteps) {
  build(1, 0);
  struct Press {
    bool plus;
    int stored;
    float fill;
  };
  // The first press is a minus at the bottom: it stays at 0 and still stores it, which the -1
  // default below tells from no write. The fourth plus holds at 3. The fill is the density over 3,
  // so 2 shows as two thirds.
  const Press presses[] = {
      {false, 0, 0.0f},        {true, 1, 1.0f / 3.0f}, {true, 2, 2.0f / 3.0f},
      {true, 3, 1.0f},         {true, 3, 1.0f},        {false, 2, 2.0f / 3.0f},
      {false, 1, 1.0f / 3.0f}, {false, 0, 0.0f},       {false, 0, 0.0f},
  };
  int n = 0;
  for (const Press& p : presses) {
    if (p.plus) {
      settings->TrafficOpacity_plus();
    } else {
      settings->TrafficOpacity_minus();
    }
    EXPECT_EQ(w->store.getInt("Traffic", -1), p.stored) << "press " << n;
    EXPECT_NEAR(settings->trafficOpacityVolLevelImages->fillAmount, p.fill, 1e-5f) << "press " << n;
    ++n;
  }
}

TEST_F(SettingsScreenTest, AbsentSchemeBecomesSteeringAndChoicesMoveTheMark) {
  build();
  // The screen stored this 1 itself when it found no key. The value is also the index of the
  // button whose mark shows.
  EXPECT_EQ(w->store.getInt("Sett"), 1);
  EXPECT_FALSE(mark(0));
  EXPECT_TRUE(mark(1));
  settings->selectControllerType(2);
  EXPECT_EQ(w->store.getInt("Sett"), 2);
  EXPECT_TRUE(mark(2));
  EXPECT_FALSE(mark(1));
}

TEST_F(SettingsScreenTest, StoredSchemeIsKept) {
  makeWorld();
  // 0 is a real scheme, so a stored 0 must not be taken for an absent key and replaced by 1.
  w->store.setInt("Sett", 0);
  addScreen();
  EXPECT_TRUE(mark(0));
  EXPECT_FALSE(mark(1));
  EXPECT_EQ(w->store.getInt("Sett"), 0);
}

}  // namespace
}  // namespace menu_test
