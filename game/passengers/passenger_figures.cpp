/*
 * Both kinds of passenger come out of one shared routine, which hides the new body, attaches a
 * path follower and an arrival helper, and branches only on how the walk begins. The template
 * functions wrap the two public builders in callbacks, so a figure made from a template gets the
 * default walking speed and no parent.
 */
#include "game/passengers/passenger_figures.h"

#include "game/passengers/bus_passenger_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/path_follower.h"

namespace {

platform::GameObject* walker(platform::Scene& scene, const std::string& name,
                             const FigureStyle& style, float speed, platform::Transform* parent,
                             bool boarding) {
  platform::GameObject* figure = buildFigure(scene, name, style, parent);
  // Hidden before the follower is added, so that a follower which starts on show cannot set off
  // while the figure is still being put together.
  figure->setActive(false);
  auto* follower = figure->addComponent<platform::PathFollower>();
  follower->speed = speed;
  follower->rotationLock = platform::PathFollower::RotationLock::Y;
  if (boarding) {
    follower->moveToPath = true;
  } else {
    follower->startOnShow = true;
    follower->reverse();
  }
  auto* helper = figure->addComponent<Bus_Passenger_Helper>();
  helper->isPickup = false;
  helper->bindArrivalEvents();
  return figure;
}

}  // namespace

platform::GameObject* buildBoardingFigure(platform::Scene& scene, const std::string& name,
                                          const FigureStyle& style, float walkSpeed_mps,
                                          platform::Transform* parent) {
  return walker(scene, name, style, walkSpeed_mps, parent, true);
}

platform::GameObject* buildAlightingFigure(platform::Scene& scene, const std::string& name,
                                           const FigureStyle& style, float walkSpeed_mps,
                                           platform::Transform* parent) {
  return walker(scene, name, style, walkSpeed_mps, parent, false);
}

platform::Template boardingFigureTemplate(const std::string& name, const FigureStyle& style) {
  // The name and style are captured by value because the callback can run long after the caller's
  // arguments are gone.
  return {name, [name, style](platform::Scene& s) { return buildBoardingFigure(s, name, style); }};
}

platform::Template alightingFigureTemplate(const std::string& name, const FigureStyle& style) {
  return {name, [name, style](platform::Scene& s) { return buildAlightingFigure(s, name, style); }};
}
