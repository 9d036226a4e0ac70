#pragma once
// The route screen of the menu: on its first frame it reads the current and unlocked routes into
// the shared RouteHandler, lifts the locks of the unlocked routes, tints the current route's
// button and opens the career-mode entry once more than 10 parking levels are unlocked. Its
// buttons start a route (scene "off"), quick-start the stored route on the night scene, unlock
// the next route in the asset and fill the progress bar.

#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"

namespace platform {
class Button;
class Slider;
}  // namespace platform

namespace VelstraPkg {

class RouteManager : public platform::Component {
 public:
  static constexpr int kRouteButtons = 15;         // buttons tinted on the first frame
  static constexpr float kRoutesOnBar = 15.0f;     // routes that fill the progress bar
  static constexpr int kCareerParkingLevels = 10;  // parking levels above which career opens

  RouteHandler* routeHandler = &RouteHandler::instance();
  LevelHandler* levelHandler = &LevelHandler::instance();
  std::vector<platform::ObjectHandle> Locks;  // one lock image per route, route 1 first
  int totalRoutes = 15;
  platform::Ref<platform::Slider> progressslider;
  std::vector<platform::Ref<platform::Button>> buttons;  // route 1 first
  platform::Color overlayColor{0, 0.9f, 1, 0.9f};
  platform::Ref<platform::Button> careerMode;
  bool newbool = false;

  void start() override;

  void OnRouteSelect(int routeNumber);
  void QuickStart();
  void unlockRoute();
  void Playanim();
};

}  // namespace VelstraPkg
