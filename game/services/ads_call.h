#pragma once
// AdsCall: the per-scene advert placement. On its first frame it shows or hides the banner as
// the scene wants (scene) and takes down any rectangle left from the scene before. The other
// operations are bound to buttons and scene events.

#include "platform/core/component.h"

class AdsCall : public platform::Component {
 public:
  bool scene = false;  // show the banner in this scene

  void start() override;
  void HandleBanner(bool isShow);
  void HandleRect(bool isShow);
  void ShowInters();
};
