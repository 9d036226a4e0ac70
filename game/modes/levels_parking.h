#pragma once
// LevelsParking: the parking scene's course controller. On its first frame it shows the course
// of LevelHandler::CurrentLevel, puts the bus at the course's start (child 0 of the course
// object) and remembers the bay (child 1); after all updates it turns the camera pivot once to
// the bus's heading, and each frame it aims the guidance arrow at the bay.
//
// In the scene named "Parking New Fix" the course outline and the ground material follow the
// level group (levels 1-10, 11-20, 21-30); elsewhere they keep their scene state.

#include <array>
#include <memory>
#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Material;
class Text;
}  // namespace platform
class CarsController;

class LevelsParking : public platform::Component {
 public:
  static constexpr const char* kCourseScene = "Parking New Fix";
  static constexpr int kLevels = 30;

  LevelHandler* Levelhandler = &LevelHandler::instance();
  std::vector<platform::ObjectHandle> levels;  // one course per level; child 0 start, 1 bay
  std::vector<int> startDirections;            // per level: 1 forwards, -1 reversing
  platform::ObjectHandle bus;
  platform::ObjectHandle Player;  // the object with the bus's body
  platform::ObjectHandle arrow;
  platform::ObjectHandle groundPlane;
  std::array<std::shared_ptr<platform::Material>, 3> mats;
  std::array<platform::ObjectHandle, 3> levelOutline;
  platform::ObjectHandle Objectrot;  // the camera rig's pivot
  platform::Ref<platform::Text> sliderPercent;
  platform::Ref<platform::Text> levelTitle;  // "LEVEL n"
  platform::Ref<CarsController> cars;
  // For a level that opens in reverse: where the camera pivot stands, in the bus's own frame
  // (metres; ahead of its nose), so the turned view looks over the bus the way it will roll.
  platform::Vec3 reversePivot{0, 3.5f, 9.8f};
  float reverseTurn_deg = 180;

  platform::Vec3 pos{0};
  int a = 0;
  bool once = true;

  void start() override;
  void update() override;
  void lateUpdate() override;

  void initializeLevel(int i);
  void loadAgain();
  void reload();
  void lookFor();
  void sliderValueChange(float value);  // 0..1

  // The level group of a 0-based level: 0 for 0-9, 1 for 10-19, 2 for 20-29.
  static int levelGroup(int i) { return i < 10 ? 0 : (i < 20 ? 1 : 2); }
};
