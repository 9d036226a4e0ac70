// The menu's sound: switches and volumes read on the first frame, and which sounds play.
#include "game/menu/menu_audio_manager.h"
#include "game/menu/ui_manager.h"
#include "menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"

namespace menu_test {
namespace {

// A menu sound manager is wired to silent sources, and the tests read volumes and start counts
// instead of listening. Each test first stores its switches and volumes and then calls make(),
// since the manager reads them when it is shown and runs its first frame. After that the tests
// call the manager directly, or through the menu's button methods, and compare how often each
// source was started.
class MenuAudioTest : public ::testing::Test {
 protected:
  MenuWorld w;
  MenuAudioManager* audio = nullptr;
  platform::GameObject* object = nullptr;

  platform::AudioSource* source(const char* name, const char* clip) {
    auto* s = w.object(name)->addComponent<platform::AudioSource>();
    // A source that started by itself would add to startCount(), and the tests take each start as
    // the manager's doing.
    s->setPlayOnAwake(false);
    s->setClip(platform::ClipLibrary::shared().get(clip));
    return s;
  }
  // Not done in SetUp, because keys stored after this call would come too late for the first
  // frame.
  void make() {
    object = w.hiddenObject("MenuAudio");
    audio = object->addComponent<MenuAudioManager>();
    audio->Music = source("Music", platform::clip_names::kMenuMusic);
    audio->uiSfx = source("UiSfx", platform::clip_names::kUiIn);
    audio->ButtonClick = source("Click", platform::clip_names::kButtonClick);
    audio->shufflingCards = source("Shuffle", platform::clip_names::kCardShuffle);
    audio->blockClick = source("Block", platform::clip_names::kBlockClick);
    const auto& clips = platform::ClipLibrary::shared();
    audio->levelSelection = clips.get(platform::clip_names::kSwipe);
    audio->upgradeButton = clips.get(platform::clip_names::kUpgrade);
    audio->ModeOpenSFX = clips.get(platform::clip_names::kUiIn);
    object->setActive(true);
    w.frame();
  }
  int starts(const MenuAudioManager::Source& s) { return s->startCount(); }
};

TEST_F(MenuAudioTest, VolumesComeFromTheStoreOnTheFirstFrame) {
  w.store.setFloat("MusicVol", 0.4f);
  w.store.setFloat("ButtonVol", 0.5f);
  make();
  EXPECT_FLOAT_EQ(audio->Music->volume(), 0.4f);
  // A ButtonVol of 0.5 gives 0.3 on the button click and 0.1 on the card and block sounds, while
  // the music takes its 0.4 unchanged.
  EXPECT_FLOAT_EQ(audio->ButtonClick->volume(), 0.3f);
  EXPECT_FLOAT_EQ(audio->shufflingCards->volume(), 0.1f);
  EXPECT_FLOAT_EQ(audio->blockClick->volume(), 0.1f);
  EXPECT_EQ(MenuAudioManager::instance, audio);
}

TEST_F(MenuAudioTest, WithoutTheMusicSwitchBothSwitchesAreOn) {
  // Effects are stored as off, but GameMusic is absent, and that absence outweighs the stored 0:
  // FXVolume becomes 1 and the click is heard.
  w.store.setInt("GameFX", 0);
  make();
  EXPECT_EQ(audio->FXVolume, 1);
  audio->PlayButtonClick();
  EXPECT_EQ(starts(audio->ButtonClick), 1);
}

TEST_F(MenuAudioTest, EffectsOffSilencesEverythingButTheMusic) {
  // GameMusic has to be present, or the stored GameFX of 0 would not count and the effects would
  // play.
  w.store.setInt("GameMusic", 1);
  w.store.setInt("GameFX", 0);
  make();
  audio->PlayButtonClick();
  audio->PlayBlockClick();
  audio->Toggleshufflecard(true);
  audio->PlayUISFX("upgradeButton");
  EXPECT_EQ(starts(audio->ButtonClick), 0);
  EXPECT_EQ(starts(audio->blockClick), 0);
  EXPECT_EQ(starts(audio->shufflingCards), 0);
  EXPECT_EQ(starts(audio->uiSfx), 0);
  // The count of 1 also shows that nothing had started the music before this call.
  audio->ToggleMusic(true);
  EXPECT_EQ(starts(audio->Music), 1);
}

TEST_F(MenuAudioTest, OneShotsMatchTheirNamesExactly) {
  make();
  audio->PlayUISFX("upgradeButton");
  EXPECT_EQ(starts(audio->uiSfx), 1);
  EXPECT_EQ(audio->uiSfx->lastStarted(), audio->upgradeButton);
  // Two names with the wrong case, one without a clip and an empty one: none may start the source,
  // so its count stays at 1.
  for (const char* wrong : {"UpgradeButton", "upgradebutton", "busSelection", ""}) {
    audio->PlayUISFX(wrong);  // busSelection has no clip here
  }
  EXPECT_EQ(starts(audio->uiSfx), 1);
}

TEST_F(MenuAudioTest, MenuButtonsForwardToTheirSounds) {
  make();
  // This object stays hidden and gets no reference to the manager, yet its methods have to reach
  // the one made above.
  UI_Manager* ui = w.hiddenObject("UI")->addComponent<UI_Manager>();
  ui->ButtonClickSound();
  ui->levelButtonClickSound();
  ui->UpgradeButtonClickSound();
  ui->BlockClickSound();
  ui->ModeButtonClickSound();
  ui->CarSelectionButtonClickSound();
  EXPECT_EQ(starts(audio->ButtonClick), 1);
  // The one-shot sounds share a single source, so this count covers several buttons together.
  EXPECT_EQ(starts(audio->uiSfx), 2);
  EXPECT_EQ(starts(audio->blockClick), 1);
}

TEST_F(MenuAudioTest, MusicSwitchOffPausesTheMusicAtZero) {
  w.store.setInt("GameMusic", 0);
  make();
  audio->PlayMusic();
  EXPECT_FLOAT_EQ(audio->Music->volume(), 0);
  // The switch changes between two calls on the same manager, so PlayMusic has to read the store
  // each time: the volume goes from 0 to 1.
  w.store.setInt("GameMusic", 1);
  audio->PlayMusic();
  EXPECT_FLOAT_EQ(audio->Music->volume(), 1);
  audio->SlowDownMusic();
  EXPECT_FLOAT_EQ(audio->Music->volume(), 0.2f);
  // The volume rises to a fixed 0.5, not back to the 1 it had before slowing down.
  audio->HighUpMusic();
  EXPECT_FLOAT_EQ(audio->Music->volume(), 0.5f);
}

}  // namespace
}  // namespace menu_test
