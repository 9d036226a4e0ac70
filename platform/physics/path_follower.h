#pragma once
// PathFollower: moves its object along a path of waypoints at a set speed, in game time, during
// update (no physics involved; pausing the game stops it with everything else).
//
// A path is a list of world positions, or of transforms whose positions are read each frame (a
// waypoint whose object is gone keeps its last known position). Waypoint indices run 0..count-1
// in path order whatever the direction of travel.
//
//   startMove()  begins at the start index (default: the first waypoint going forward, the last
//                going backward). Without moveToPath the object jumps there; with it, it first
//                walks from where it stands. Reaching a waypoint fires its event.
//   pause()      holds still (for a time, or until resume()); resume() goes on.
//   stop()       ends the walk; startMove() starts afresh.
//   reverse()    turns back: the walk continues the other way along the path (before a start it
//                only sets the direction the next start will use).
// At the end of the path: with LoopType::None the walk stops and onPathEnd fires; Loop walks on
// to the first waypoint (the last when reversed) and round again; PingPong turns back.
// Callbacks run inside update and may call any of the operations above.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class PathFollower : public Component {
 public:
  enum class LoopType { None, Loop, PingPong };
  // Turn only about this axis while following (Y: yaw only, for walkers and road vehicles).
  enum class RotationLock { None, X, Y, Z };
  using WaypointEvent = std::function<void(int index)>;

  float speed = 5.0f;  // m/s along the path; negative taken as 0
  LoopType loopType = LoopType::None;
  bool moveToPath = false;   // walk to the start waypoint first instead of jumping there
  bool startOnShow = false;  // startMove() whenever the object is shown and not moving
  bool orientToPath = true;  // face the direction of travel
  RotationLock rotationLock = RotationLock::None;
  std::function<void()> onPathEnd;  // the walk stopped at the end of the path

  void setPath(std::vector<Vec3> waypoints);  // stops any walk in progress
  void setPath(const std::vector<Transform*>& waypoints);
  int waypointCount() const { return static_cast<int>(points_.size()); }
  Vec3 waypoint(int index) const;  // clamped into range; origin for an empty path

  // Entry i fires (with i) each time waypoint i is reached; missing or empty entries do
  // nothing. The list is the caller's: setPath leaves it alone.
  std::vector<WaypointEvent>& waypointEvents() { return events_; }

  void setStartIndex(int index) { startIndex_ = index; }  // negative: the default
  int startIndex() const { return startIndex_; }
  void startMove();
  void pause(float seconds = 0);  // seconds <= 0: until resume()
  void resume();
  void stop();
  void reverse();

  bool isMoving() const { return moving_; }
  bool isPaused() const { return moving_ && paused_; }
  bool reversed() const { return direction_ < 0; }
  // The waypoint last reached; before that, the one the walk starts from.
  int currentIndex() const { return current_; }
  // The waypoint being walked to, or -1 when not moving.
  int targetIndex() const { return moving_ ? target_ : -1; }

  void onEnable() override;
  void update() override;

 private:
  struct Point {
    Vec3 position{0};
    ObjectHandle object;  // when set, the position follows this object
  };
  int resolvedStart() const;
  void reach(int index);
  void face(const Vec3& direction);

  std::vector<Point> points_;
  std::vector<WaypointEvent> events_;
  int startIndex_ = -1;
  int direction_ = 1;
  int current_ = 0;
  int target_ = 0;
  bool moving_ = false;
  bool paused_ = false;
  float pauseLeft_ = -1;     // seconds; negative: until resume
  unsigned generation_ = 0;  // bumped by every operation, so update notices callbacks
};

}  // namespace platform
