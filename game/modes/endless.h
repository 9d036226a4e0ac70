#pragma once
// Endless: the controller of the endless highway scene. It owns the scene's pause, resume,
// restart, next and menu buttons and the loading display shown while the scene reloads or the
// game goes back to the start.
//
// Everything is found when it is created (awake), so the scene must already hold:
//   ControlCanvas   the object tagged "Player": the driving controls
//   GamePlayCanvas  the object tagged "UI": the interface canvas, whose children are
//     0 the pause panel       buttons Resume, Restart, MainMenu
//     1 the failure panel     buttons Restart, MainMenu
//     2 the completion panel  buttons Next, Restart, MainMenu
//     4 Loading, the loading overlay: child 0 the bar (an Image filled from the left), child 2
//       its text
// where a panel's buttons are its children 1, 2 and 3 in that order (child 0 is its title). The
// operations are added to those buttons' clicks, after whatever they already do. A panel or a
// button missing at its position stops the wiring there; the buttons after it stay unwired.
//
// Time: Pause sets the time scale to 0; every other button sets it back to 1. Restart's and
// Next's 0.1 s delay runs in game time; the loading display waits 0.3 s, then polls the load
// once a frame and lets the new scene in once its progress reaches 0.9.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_manager.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class Endless : public platform::Component {
 public:
  static Endless* instance;

  platform::ObjectHandle ControlCanvas;
  platform::ObjectHandle GamePlayCanvas;
  platform::ObjectHandle Loading;
  platform::Ref<platform::Image> LoadingBar;
  platform::Ref<platform::Text> LoadingBarTex;
  std::shared_ptr<platform::AsyncLoad> load;

  void awake() override;
  void onDestroy() override;

  void Pause();
  void Resume();
  void Restart();
  void Next();
  void MainMenu();

  // How many of the eight panel buttons the set-up wired (8 with a complete canvas).
  int wiredButtons() const { return wired_; }

  // What the loading display shows for a load's progress: the bar's fill, its text, and whether
  // the new scene may come in.
  struct LoadingView {
    float fill = 0;
    std::string text;
    bool activate = false;
  };
  static LoadingView loadingView(float progress);

  static constexpr float kReadyProgress = 0.9f;
  static constexpr double kButtonDelay_s = 0.1;
  static constexpr double kLoadingDelay_s = 0.3;
  static constexpr int kLoadingChild = 4;
  static constexpr int kLoadingBarChild = 0;
  static constexpr int kLoadingTextChild = 2;
  static constexpr const char* kShowControlsCall = "ShowControls";
  static constexpr const char* kReloadCall = "Reload";

 private:
  void wireButtons();
  void reload();
  platform::Sequence loadingDisplay();

  int wired_ = 0;
};
