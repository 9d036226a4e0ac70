/*
 * Three independent menu components that turn saved or shared progress into visuals.
 * LevelSelection also starts the gameplay scene, with a sequence that feeds the loading bar each
 * frame until the load is done.
 */
#include "game/menu/mode_selection.h"

#include <algorithm>

#include "game/menu/ui_manager.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

void LevelSelection::start() {
  LevelClick();
}

void LevelSelection::LevelClick() {
  for (auto& icon : blueIcon) {
    if (auto* i = icon.get()) i->color = kIconBlue;
  }
  int current = getPref(pref::kPdCurrentLevel);
  // Levels count from 1 and icons from 0, so level 1 tints icon 0. A level of 0 or past the list
  // leaves every icon blue.
  if (current > 0 && current <= static_cast<int>(blueIcon.size())) {
    if (auto* i = blueIcon[current - 1].get()) i->color = kCurrentRed;
  }
}

void LevelSelection::NextBtnClick() {
  setShown(loading, true);
  startSequence(loadWithBar());
}

platform::Sequence LevelSelection::loadWithBar() {
  auto op = engine().scenes().loadAsync(UI_Manager::kGameplayScene);
  // A null load ends the sequence at once.
  while (op && !op->isDone()) {
    if (auto* bar = LoadingSlider.get()) bar->setValue(UI_Manager::loadingBarValue(op->progress()));
    co_await platform::WaitFrames{1};
  }
}

void UISelectedController::awake() {
  auto& prefs = platform::Preferences::instance();
  if (!hasPref(prefs, pref::kModeSelectBtnIndex)) setPref(prefs, pref::kModeSelectBtnIndex, 2);
  OnOffBtn();
}

void UISelectedController::SetSelectedBtns(int BtnIndex) {
  setPref(pref::kModeSelectBtnIndex, BtnIndex);
  OnOffBtn();
}

void UISelectedController::OnOffBtn() {
  int count = static_cast<int>(Btns.size());
  // A stored index at or past the end becomes count, which matches no button, so all show the
  // plain look.
  int a = std::min(getPref(pref::kModeSelectBtnIndex), count);
  for (int i = 0; i < count; ++i) {
    setShown(Btns[i].selected, i == a);
    setShown(Btns[i].unSelected, i != a);
  }
}

void SliderMethods::update() {
  if (!routeHandler) return;
  float target = static_cast<float>(routeHandler->RoutesUnlocked) / 15.0f;
  // Covers a share of the remaining gap equal to the frame time: from 0 towards 9 / 15 = 0.6, a
  // delta of 0.02 moves 0.012. The clamp keeps a long frame from overshooting.
  a = a + (target - a) * std::clamp(time().deltaTime(), 0.0f, 1.0f);
  if (auto* bar = progressslider.get()) bar->setValue(a);
}
