#pragma once
// The two passenger figure templates: a low-poly figure (figure.h) with a PathFollower and a
// Bus_Passenger_Helper whose arrival events are bound.
//
// Boarding figure: its follower does not start by itself; when MyPassengerSystem starts it, it
// first walks from its waiting spot to the start of its path (moveToPath) and then along the
// path to the seat at its end. isPickup is set by MyPassengerSystem when it places the figure.
// Alighting figure: isPickup false; its follower starts by itself whenever the figure is shown
// and walks the path backwards, from the seat (its last waypoint) to the door (its first),
// so the first waypoint is reached last.
//
// Both are created hidden. Walking speed in m/s; keep the paths long enough that an alighting
// walk lasts more than Bus_Passenger_Helper::kSetupDelay_s (its arrival is hooked that late).

#include <string>

#include "game/passengers/figure.h"
#include "platform/core/template.h"

namespace platform {
class GameObject;
class Scene;
class Transform;
}  // namespace platform

inline constexpr float kPassengerWalkSpeed_mps = 1.3f;

platform::GameObject* buildBoardingFigure(platform::Scene& scene, const std::string& name,
                                          const FigureStyle& style,
                                          float walkSpeed_mps = kPassengerWalkSpeed_mps,
                                          platform::Transform* parent = nullptr);
platform::GameObject* buildAlightingFigure(platform::Scene& scene, const std::string& name,
                                           const FigureStyle& style,
                                           float walkSpeed_mps = kPassengerWalkSpeed_mps,
                                           platform::Transform* parent = nullptr);

platform::Template boardingFigureTemplate(const std::string& name, const FigureStyle& style);
platform::Template alightingFigureTemplate(const std::string& name, const FigureStyle& style);
