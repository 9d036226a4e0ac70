#pragma once
// The ears of the scene, usually on the camera. Position and orientation come from the
// object's transform every frame. With several live listeners the most recently enabled one is
// heard (switching cameras switches ears). The global volume and pause are on AudioSystem.

#include <memory>

#include "platform/core/component.h"

namespace platform {

class AudioSystem;

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void leave();
  std::weak_ptr<AudioSystem*> system_;
  bool registered_ = false;
};

}  // namespace platform
