#pragma once
// A dark tutorial overlay of the menu. Each time it is shown it hides the menu's top bar (the
// object tagged "TopPanel"), which is drawn over every screen and would stay bright above the
// overlay; when the overlay goes away again it brings back the bar it hid, so leaving the
// screen under the overlay does not leave the menu without its top bar.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class TutBlackScreen : public platform::Component {
 public:
  static constexpr const char* kTopPanelTag = "TopPanel";

  void onEnable() override;
  void onDisable() override;

 private:
  platform::ObjectHandle hidden_;
};
