#pragma once
// The settings screen of the menu and of a paused level: five volume bars and the steering
// sensitivity bar, changed while a plus or minus button is held (a full sweep takes a second)
// and stored when it is released; a four-step traffic density bar (0 none to 3 heavy); the
// control scheme choice.
// In the gameplay scene (build position 2) the values are handed to the running level too.
//
// Bars are Images whose fill amount (0..1) is the value. Every reference is optional.

#include <string>
#include <vector>

#include "game/state/pref_keys.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Image;
}

class SettingController : public platform::Component {
 public:
  static constexpr int kMenuScene = 1;
  static constexpr int kGameplayScene = 2;
  // The traffic bar's four steps: densities 0 to 3 at fills 0, 1/3, 2/3 and 1.
  static constexpr float kTrafficStep = 1.0f / 3.0f;

  using Bar = platform::Ref<platform::Image>;
  std::vector<platform::ObjectHandle> controlSelectionBtns;  // first child: the selection mark
  Bar musicVolLevelImages, environmentVolLevelImages, engineVolLevelImages, busFXVolLevelImages,
      buttonVolLevelImages, sensitivityLevelImages, trafficOpacityVolLevelImages;
  std::vector<platform::ObjectHandle> greenBtns;  // marks of the gameplay scene's copy

  void awake() override;
  void start() override;
  void update() override;

  void VolBtnPressed(const std::string& name);
  void VolBtnUpPressed(const std::string& name);
  void TrafficOpacity_plus();
  void TrafficOpacity_minus();
  void selectControllerType(int SelectedIndex);
  void InitializeSettings();
  void SaveAudioSettingsAtGamePlayScene();

  bool isPressed() const { return IsPressed; }
  int sceneIndex() const { return scene_; }

 private:
  // The bar and key of a hold button; nullptr bar for names outside the table.
  platform::Image* barFor(const std::string& name, const FloatPrefKey** key) const;
  void storeTraffic();

  bool IsPressed = false;
  std::string BtnName;
  int scene_ = kMenuScene;
};
