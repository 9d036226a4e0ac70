/*
 * Runs the menu's delayed panel changes, stores the control scheme and passes button clicks on to
 * the menu and package managers. ChangePanel() and ClosePanel() return at once; the sequences they
 * start do the work after a wait in real time. Clicks that need a manager do nothing while its
 * instance is absent.
 */
#include "game/menu/click_effect.h"

#include "game/menu/menu_links.h"
#include "game/menu/ui_manager.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

void ClickEffect::start() {
  auto& prefs = platform::Preferences::instance();
  if (!hasPref(prefs, pref::kSett)) setPref(prefs, pref::kSett, 0);
  GlobalControll(getPref(prefs, pref::kSett));
}

void ClickEffect::GlobalControll(int a) {
  setPref(pref::kSett, a);
  // Exactly one mark is lit for schemes 0 to 2; another value is stored all the same but lights
  // none.
  for (int i = 0; i < static_cast<int>(greenbars.size()) && i < 3; ++i) {
    setShown(greenbars[i], i == a);
  }
}

void ClickEffect::ChangePanel(platform::ObjectHandle panel) {
  startSequence(openAfterDelay(std::move(panel)));
}

void ClickEffect::ClosePanel(platform::ObjectHandle panel) {
  startSequence(closeAfterDelay(std::move(panel)));
}

// The handle is taken by value so that the sequence owns a copy during the wait, after the
// caller's has gone.
platform::Sequence ClickEffect::openAfterDelay(platform::ObjectHandle panel) {
  co_await platform::WaitRealSeconds{kOpenDelay_s};
  if (auto* side = LeftRightPanel.get()) {
    // Switching it off first makes the panel become active anew even if it already was, which
    // restarts its transition.
    side->setActive(false);
    side->setActive(true);
  }
  setShown(panel, true);
}

platform::Sequence ClickEffect::closeAfterDelay(platform::ObjectHandle panel) {
  // The cover goes up before the wait and comes down together with the panel.
  setShown(UpDownPanel, true);
  co_await platform::WaitRealSeconds{kCloseDelay_s};
  setShown(UpDownPanel, false);
  setShown(panel, false);
}

void ClickEffect::QuitApplication() {
  engine().requestQuit();
}

void ClickEffect::privacyPolicy() {
  if (auto* ui = UI_Manager::Instance) menu_links::open(ui->links.privacyPolicy);
}

void ClickEffect::LoadDorvex() {
  if (auto* ui = UI_Manager::Instance) menu_links::open(ui->links.publisherPage);
}

void ClickEffect::rateNow() {
  if (auto* pkg = MyPkgManager::Instance) pkg->RateUs();
}

void ClickEffect::enableInt() {
  if (auto* pkg = MyPkgManager::Instance) pkg->ShowPrimaryRect();
}

void ClickEffect::disableInt() {
  if (auto* pkg = MyPkgManager::Instance) pkg->HidePrimaryRect();
}

void ClickEffect::TutorialStart(int /*index*/) {}

void ClickEffect::loadAd() {}
