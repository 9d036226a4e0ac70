#pragma once
// EndlessDistance: how far the bus has come along the endless highway, and the best run. The
// distance is the furthest the bus has reached along +Z past where it started (reversing or
// standing adds nothing, coming back after a reverse adds nothing until the bus passes its
// furthest point again). The best is stored under "EndlessBestDistance" in whole metres and only
// ever rises; it is committed when the run ends (the scene goes) and whenever the level shows a
// result.
//
// Read-outs: Readout shows the run ("12.34 km"), BestReadout the best ("Best 15.02 km").

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

class EndlessDistance : public platform::Component {
 public:
  static EndlessDistance* Instance;

  platform::ObjectHandle Player;  // the bus; SimpleCarController::Instance's when not set
  platform::Ref<platform::Text> Readout;
  platform::Ref<platform::Text> BestReadout;
  // Panels that tell the run's distance ("Distance 12.34 km"): pause, failure.
  std::vector<platform::Ref<platform::Text>> PanelReadouts;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  float distance_m() const { return furthest_m_ - start_m_; }
  int best_m() const;

  // "12.34 km": kilometres with two decimals, the hundredths cut, never rounded up.
  static std::string kilometresText(float metres);

 private:
  bool started_ = false;
  float start_m_ = 0;
  float furthest_m_ = 0;
  bool bestChanged_ = false;
};
