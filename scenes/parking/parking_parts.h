#pragma once
// Internal to the parking scene's builder.

#include <memory>
#include <vector>

#include "game/modes/parking_course.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"

class CarsController;
class LevelsParking;
class NewCamRot;
class NextlevelManager;
class Triggering;

namespace scenes::parking {

// The yard, its three level-group outlines and ground materials.
struct Yard {
  platform::GameObject* ground = nullptr;
  std::vector<std::shared_ptr<platform::Material>> groundMats;  // 3
  std::vector<platform::GameObject*> outlines;                  // 3
};
Yard buildYard(platform::Scene& scene);

// One hidden object per course; the bay materials are shared by every bay (one bay is shown).
struct CourseObjects {
  std::vector<platform::ObjectHandle> courses;
  std::shared_ptr<platform::Material> bayFloor, bayOutline;
};
CourseObjects buildCourses(platform::Scene& scene,
                           const std::vector<::parking::ParkingCourse>& all);

struct ParkingDisplay {
  platform::ObjectHandle levelPanel, winPanel, losePanel, pausePanel, camHint;
  platform::ObjectHandle forward, backward;
  std::vector<platform::ObjectHandle> controls, highlights;
  platform::ObjectHandle sliderPercent;  // the sensitivity read-out's object
  platform::ObjectHandle levelTitle;
};
ParkingDisplay buildParkingDisplay(platform::Scene& scene, CarsController& cars,
                                   NextlevelManager& next, NewCamRot& camera,
                                   platform::Ref<LevelsParking> levels);

}  // namespace scenes::parking
