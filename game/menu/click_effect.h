#pragma once
// Menu panel transitions, the control-scheme marks and the small link buttons. Opening a panel
// waits 200 ms of real time (restarting the side transition); closing shows a cover for 350 ms
// of real time before the panel goes. Each wait runs on its own, so several may overlap.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class ClickEffect : public platform::Component {
 public:
  static constexpr double kOpenDelay_s = 0.2;
  static constexpr double kCloseDelay_s = 0.35;

  platform::ObjectHandle UpDownPanel;
  platform::ObjectHandle LeftRightPanel;          // may be absent
  std::vector<platform::ObjectHandle> greenbars;  // marks of control schemes 0..2

  void start() override;

  void ChangePanel(platform::ObjectHandle panel);
  void ClosePanel(platform::ObjectHandle panel);
  void GlobalControll(int a);
  void QuitApplication();
  void privacyPolicy();
  void rateNow();
  void enableInt();
  void disableInt();
  void LoadDorvex();
  void TutorialStart(int index);
  void loadAd();

 private:
  platform::Sequence openAfterDelay(platform::ObjectHandle panel);
  platform::Sequence closeAfterDelay(platform::ObjectHandle panel);
};
