/*
 * Puts the menu's controllers together on one hidden object, connects them to their widgets and
 * panels, and activates the object only when the wiring is complete. A test seeds the store, calls
 * build(), and then drives the controllers through the public members kept here. Forward and back
 * navigation is split in two: a call records the pending step and starts a clip, and the event at
 * the clip's end travels through the relay to carry that step out. Tests therefore either run
 * frames until the event fires or invoke the second half directly.
 */
#pragma once
// The menu controller on a fixture menu: every panel it shows and hides as a plain object, the
// mode panel and environment panel with short clips whose end events reach AnimationCompleted,
// three showroom buses (prices 1000, 2500 and 9000) with their stat cards and buttons, the four
// mode and weather locks and fifteen career level locks.

#include "game/menu/animation_completed.h"
#include "game/menu/bus_showroom.h"
#include "game/menu/career_level_list.h"
#include "game/menu/coin_unlocks.h"
#include "game/menu/sound_switch.h"
#include "game/menu/ui_manager.h"
#include "menu_fixture.h"
#include "platform/ui/clip_animation.h"

namespace menu_test {

// The panel fades from 1 to 0 over 0.2 s and the event sits on the final key, so the step it
// triggers comes after the fade. An empty endEvent produces a clip that triggers nothing.
inline platform::Clip panelClip(const std::string& name, const std::string& endEvent) {
  platform::Clip c;
  c.name = name;
  c.fade = {{0, 1}, {0.2f, 0}};
  if (!endEvent.empty()) c.events = {{0.2f, endEvent}};
  return c;
}

class MenuControllerTest : public ::testing::Test {
 protected:
  // The world holds the objects and components; the raw pointers below only refer into it and stay
  // null until build() has run.
  MenuWorld w;
  UI_Manager* ui = nullptr;
  BusShowroom* room = nullptr;
  CoinUnlocks* unlocks = nullptr;
  CareerLevelList* levels = nullptr;
  SoundSwitch* sound = nullptr;
  platform::GameObject* managerObject = nullptr;
  // Kept in the same order as room->Buses, so one index names a bus, its model and its
  // specification card.
  std::vector<platform::ObjectHandle> busModels;

  // Builds the fixture; awake() runs on the next frame (or at once with wake).
  void build(bool wake = true) {
    // Everything is added to this one inactive object so that the controllers wake together, after
    // the last reference is set.
    managerObject = w.hiddenObject("UIManager");
    ui = managerObject->addComponent<UI_Manager>();
    room = managerObject->addComponent<BusShowroom>();
    ui->Showroom = room;
    unlocks = managerObject->addComponent<CoinUnlocks>();
    levels = managerObject->addComponent<CareerLevelList>();
    sound = managerObject->addComponent<SoundSwitch>();
    ui->CareerLevels = levels;
    // The given name also becomes the scene name, which the after-animation test uses to look
    // panels up.
    auto panel = [&](const char* name) { return w.object(name)->handle(); };
    ui->MainMenuPanel = panel("MainMenuPanel");
    ui->ModeSelectionPanel = panel("ModeSelectionPanel");
    ui->LevelSelectionPanel = panel("LevelSelectionPanel");
    ui->TopPanel = panel("TopPanel");
    ui->TopCoinsBar = panel("TopCoinsBar");
    ui->GaragePanel = panel("GeragePanel");
    ui->BusesHolder = panel("BusesHolder");
    ui->EnvironmentSelectionPanel = panel("EnvirnomentSelectionPanel");
    ui->SettingUIPanel = panel("SettingUIPanel");
    ui->LoadingPanel = panel("LoadingPanel");
    ui->exitPanel = panel("exitPanel");
    unlocks->NoCoinsPanel = panel("NoCoinsPanel");
    room->BusPricePanel = panel("BusPricePanel");
    // These five start closed. The other panels stay active, so a test that expects a screen to be
    // hidden is seeing the controller's work.
    for (auto* p : {ui->LoadingPanel.get(), ui->exitPanel.get(), unlocks->NoCoinsPanel.get(),
                    ui->SettingUIPanel.get(), ui->GaragePanel.get()}) {
      p->setActive(false);
    }
    // Both panels carry all four clips. The two leaving clips end in an event, one for the forward
    // step and one for the back step; the two opening clips have none, so opening a panel sets off
    // no further step.
    for (auto* p : {ui->ModeSelectionPanel.get(), ui->EnvironmentSelectionPanel.get()}) {
      auto* anim = p->addComponent<platform::ClipAnimation>();
      anim->addClip(panelClip("ForwardFromModeSelection", "CallMethod"));
      anim->addClip(panelClip("FreeChallengeClose", "BackCallMethod"));
      anim->addClip(panelClip("ModeOpen", ""));
      anim->addClip(panelClip("openFromLeftModeSelection", ""));
      auto* relay = p->addComponent<AnimationCompleted>();
      // The listener keeps a plain pointer to the relay, which sits on the same object as the
      // animation that calls it.
      anim->onClipEvent.addListener(
          [relay](const std::string&, const std::string& e) { relay->handleClipEvent(e); });
    }
    ui->MM_Coins = w.text("MM_Coins");
    ui->LoadingSlider = w.slider("LoadingSlider");
    sound->SoundImage = w.image("SoundImage");
    // Two clearly different colours, so a test can tell the sound state from the image alone.
    sound->SoundOn.color = platform::Color(0, 1, 0);
    sound->SoundOff.color = platform::Color(1, 0, 0);
    ui->MainMenuTutUIs = w.objects("Hint", 2);
    for (int i = 0; i < 3; ++i) {
      auto* bus = w.object("Bus" + std::to_string(i), ui->BusesHolder.get());
      bus->setActive(false);
      busModels.push_back(bus->handle());
      room->Buses.push_back({bus->handle(), i == 0 ? 1000 : (i == 1 ? 2500 : 9000)});
    }
    room->specificationCards = w.objects("Spec", 3);
    room->G_Previous = w.button("G_Previous");
    room->G_Next = w.button("G_Next");
    room->G_UnlockBtn = w.button("G_UnlockBtn");
    room->G_Play_btn = w.button("G_Play_btn");
    room->G_CarPriceText = w.text("G_CarPriceText");
    auto locks = w.objects("ModeLock", 4);
    // The order is part of the fixture: 0 long route, 1 free mode, 2 night, 3 snow, as the
    // purchase table in the showroom tests expects.
    for (int i = 0; i < 4; ++i) unlocks->AllPanel_Locks[i] = locks[i];
    levels->LevelDay_Locks = w.objects("LevelLock", 15);
    ui->links = MenuLinks::parse(R"({"storePage": "https://store.example/app?id=",
        "packageId": "games.citybus", "publisherPage": "https://store.example/dev",
        "privacyPolicy": "https://citybus.example/privacy", "shareText": "Drive a bus!",
        "otherGames": ["https://a.example/1", "https://a.example/2", "https://a.example/3",
                       "https://a.example/4"]})",
                                 "links.json");
    // Pass false to leave the object asleep, adjust the wiring, and then call start().
    if (wake) start();
  }
  void start() {
    managerObject->setActive(true);
    w.frame();
  }
  // The qualified name is needed: inside the class a bare shown(h) would find this member and call
  // itself without end.
  bool shown(const platform::ObjectHandle& h) const { return menu_test::shown(h); }
};

}  // namespace menu_test
