#pragma once
// The guided parking levels 1 to 4, for a player with at most kGuidedLevels levels open. With
// L = levelHandler->CurrentLevel (0-based), every frame after the updates:
//
// (level n of the grid is L = n - 1)
//   L 0  the GO hint UI[0] and its arrow Arrows[0]
//   L 1  driving forwards: the direction hint UI[1] and Arrows[1]; in reverse: UI[0], Arrows[0]
//   L 2  UI[0] and Arrows[0] once; when the bus first passes holdLine the bus is held (its body
//        kinematic), UI[0] and Arrows[0] give way to the steering hint UI[2] (with Arrows[2]
//        where the scene has it); the player's steering lets the bus go again and brings UI[0]
//        and Arrows[0] back
//   L 3  UI[0] until the bus passes slowLine; the first time it does, the brake hint UI[3] and
//        Arrows[3] come up and the game runs at slowTimeScale for slowTime_s of game time
//        (FastAgain ends it); afterwards obj's child 1 swings towards swingAngle_deg about its
//        x axis, swingStep of the way each frame
//
// On its first frame the component shows every UI panel and guides nothing when more than
// kGuidedLevels levels are open; otherwise it hides them and sets obj's child 1 upright.
//
// The hold only ever frees a hold it made: a bus the bay has frozen stays frozen. Leaving the
// scene during the slow-down puts the time scale back to 1.

#include <functional>
#include <vector>

#include "game/state/shared_assets.h"
#include "game/tutorial/check_line.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class SteeringWheel;
class RigidBody;
}  // namespace platform

class TutorialManager2 : public platform::Component {
 public:
  static TutorialManager2* instance;
  static constexpr int kGuidedLevels = 4;

  LevelHandler* levelHandler = &LevelHandler::instance();
  std::vector<platform::ObjectHandle> Arrows;
  std::vector<platform::ObjectHandle> UI;
  platform::Ref<platform::SteeringWheel> steer;  // the on-screen wheel; may be unset
  platform::ObjectHandle Player;                 // the bus (with its RigidBody)
  platform::ObjectHandle obj;                    // its child 1 swings on level 4
  // The parking bus's driving direction (CarsController::Direction: 1 forwards); unset reads 1.
  std::function<int()> drivingDirection;
  // The player asks to steer by a means other than the wheel (paddles held, device tilted).
  std::function<bool()> steeringRequested;

  // Scene data: where the guided levels act, and how.
  CheckLine holdLine;                            // level 3
  CheckLine slowLine{{-155, 0, 0}, {-1, 0, 0}};  // level 4: x falling below -155
  float releaseAngle_deg = 60;                   // the wheel turned this far either way
  float slowTimeScale = 0.3f;
  double slowTime_s = 0.8;
  float swingAngle_deg = 70;
  float swingStep = 0.005f;

  bool check2 = false, check3 = false, check4 = false;

  void awake() override;
  void start() override;
  void lateUpdate() override;
  void onDestroy() override;

  void FastAgain();
  void Enable_UI();

  bool holding() const { return holding_; }
  bool slowed() const { return slowed_; }

 private:
  void show(const std::vector<platform::ObjectHandle>& list, int index, bool shown);
  platform::RigidBody* body() const;
  platform::Transform* swingArm() const;
  bool playerSteers() const;
  void guideDirection();  // L 1
  void guideHold();       // L 2
  void guideSlowDown();   // L 3

  bool holding_ = false;
  bool slowed_ = false;
};
