#pragma once
// The career level list's icons and play button (LevelSelection), the remembered highlight of
// the mode buttons (UISelectedController) and the easing route progress bar (SliderMethods).

#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"

namespace platform {
class Image;
class Slider;
}  // namespace platform

class LevelSelection : public platform::Component {
 public:
  static constexpr platform::Color kIconBlue = platform::Color::rgba8(61, 133, 209, 255);
  static constexpr platform::Color kCurrentRed{1, 0, 0, 1};

  std::vector<platform::Ref<platform::Image>> blueIcon;  // level 1 first
  platform::Ref<platform::Slider> LoadingSlider;
  platform::ObjectHandle loading;

  void start() override;
  // Every icon blue, the icon of "PD_CurrentLevel" red.
  void LevelClick();
  // Shows the loading screen and loads the gameplay scene with the bar.
  void NextBtnClick();

 private:
  platform::Sequence loadWithBar();
};

struct SelectionsOption {
  platform::ObjectHandle selected;    // the highlighted look
  platform::ObjectHandle unSelected;  // the plain look
};

class UISelectedController : public platform::Component {
 public:
  std::vector<SelectionsOption> Btns;

  void awake() override;
  void SetSelectedBtns(int BtnIndex);
  void OnOffBtn();
};

class SliderMethods : public platform::Component {
 public:
  RouteHandler* routeHandler = &RouteHandler::instance();
  platform::Ref<platform::Slider> progressslider;
  float a = 0;

  void update() override;
};
