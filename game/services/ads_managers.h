#pragma once
// AdsManagers: the application-wide back key and the quit confirmation. One for the run, on the
// services object; a second one destroys its own object.
//
// Releasing the back key (Escape) shows exitPopup, the quit confirmation each scene that has
// one hands over when it is built (a missing one: nothing happens). ExitYes() ends the game the
// orderly way (the save is committed on the way out); ExitNo() hides the popup. The phone's Home
// key has no counterpart on the desktop (the keyboard's Home key is not it), so nothing quits on
// a key press alone. load_next_level() starts loading "GamePlayScene" in the background.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsManagers : public platform::Component {
 public:
  static AdsManagers* Instance;
  static constexpr const char* kBackKey = "Escape";
  static constexpr const char* kNextLevelScene = "GamePlayScene";

  platform::ObjectHandle exitPopup;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void ExitYes();
  void ExitNo();
  void load_next_level();

 private:
  bool duplicate_ = false;
};
