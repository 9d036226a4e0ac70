#pragma once
// The loading screen of the start-up scene. On its first frame it marks the game as started,
// writes the first-run defaults, warms up the renderer's shaders when a renderer exists (a
// headless run has none and skips it), then loads the menu "UI" in the background and shows the
// load's progress on the bar and as "<percent> %" every frame until the menu takes over.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class AsyncLoad;
class Slider;
class Text;
}  // namespace platform

class Load_Scene : public platform::Component {
 public:
  platform::Ref<platform::Slider> Loadingbar;
  platform::Ref<platform::Text> LoadingText;
  platform::Ref<platform::Text> VersionText;  // set by the scene; never changed here

  void start() override;

  // The label for a load progress: clamped to 0..1, times 100, in the shortest decimal form
  // (to a thousandth), then " %" - 0.45 gives "45 %", 0.125 gives "12.5 %".
  static std::string progressText(float progress);

  // The background load of the menu once started (nullptr before the first frame).
  const std::shared_ptr<platform::AsyncLoad>& menuLoad() const { return load_; }

 private:
  void warmUpShaders();
  void show(float progress);
  platform::Sequence track();

  std::shared_ptr<platform::AsyncLoad> load_;
};
