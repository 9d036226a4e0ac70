/*
 * Passes banner, rectangle and interstitial requests on to the MyPkgManager instance; start()
 * applies the scene's settings through the same handlers, and without an instance each request is
 * dropped.
 */
#include "game/services/ads_call.h"

#include "game/services/my_pkg_manager.h"

void AdsCall::start() {
  HandleBanner(scene);
  HandleRect(false);
}

void AdsCall::HandleBanner(bool isShow) {
  MyPkgManager* m = MyPkgManager::Instance;
  if (!m) return;
  if (isShow) {
    m->ShowPrimaryBanner();
  } else {
    m->HidePrimaryBanner();
  }
}

void AdsCall::HandleRect(bool isShow) {
  MyPkgManager* m = MyPkgManager::Instance;
  if (!m) return;
  if (isShow) {
    m->ShowPrimaryRect();
  } else {
    m->HidePrimaryRect();
  }
}

void AdsCall::ShowInters() {
  if (MyPkgManager* m = MyPkgManager::Instance) m->ShowInterstitialPrimaryElseSecondary();
}
