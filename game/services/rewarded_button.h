#pragma once
// RewardedButton: keeps a "watch a video" button honest. Every frame it asks MyPkgManager
// whether a rewarded advert is ready: while none is (no network, nothing loaded, adverts
// blocked) the button cannot be pressed and its label says so; when one becomes ready the button
// can be pressed again with its own label. While the advert plays it says so. What the button
// does when pressed is wired in scene set-up.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class RewardedButton : public platform::Component {
 public:
  static constexpr const char* kNoAdvertLabel = "NO VIDEO AVAILABLE";
  static constexpr const char* kPlayingLabel = "VIDEO PLAYING...";

  platform::Ref<platform::Button> button;
  platform::Ref<platform::Text> label;
  std::string readyLabel;  // the button's own label

  void onEnable() override;
  void update() override;
  bool advertReady() const { return ready_; }

 private:
  void refresh(bool force);
  bool ready_ = false;
  bool known_ = false;
};
