/*
 * Moves an object along a list of waypoints, spending speed times frame time as a distance budget
 * that can carry it past several waypoints in one frame. startMove picks the first target, update
 * walks to it, and reach records each arrival, chooses the next target and runs the callbacks.
 * Direction, loop type and path length decide what follows the last waypoint. Since callbacks may
 * change the walk, the operations that steer it raise generation_, and update and reach compare it
 * before going on.
 */
#include "platform/physics/path_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

namespace {
constexpr float kArriveEpsilon = 1e-4f;  // metres
}

void PathFollower::setPath(std::vector<Vec3> waypoints) {
  stop();
  points_.clear();
  for (const Vec3& p : waypoints) points_.push_back({p, {}});
  current_ = std::clamp(current_, 0, std::max(0, waypointCount() - 1));
}

void PathFollower::setPath(const std::vector<Transform*>& waypoints) {
  stop();
  points_.clear();
  for (Transform* t : waypoints) {
    // Nulls are left out and later waypoints move down: A, null, B makes B number 1, which also
    // decides the event it fires.
    if (!t) continue;
    points_.push_back({t->position(), t->gameObject().handle()});
  }
  current_ = std::clamp(current_, 0, std::max(0, waypointCount() - 1));
}

Vec3 PathFollower::waypoint(int index) const {
  if (points_.empty()) return Vec3(0);
  const Point& p = points_[std::clamp(index, 0, waypointCount() - 1)];
  if (GameObject* o = p.object.get()) return o->transform().position();
  return p.position;
}

int PathFollower::resolvedStart() const {
  // An index past the end means the last waypoint: 9 on a path of 4 gives 3. An empty path would
  // give -1, so startMove checks for that first.
  if (startIndex_ >= 0) return std::min(startIndex_, waypointCount() - 1);
  return direction_ > 0 ? 0 : waypointCount() - 1;
}

void PathFollower::startMove() {
  ++generation_;
  if (points_.empty()) {
    log::warning("PathFollower on '" + gameObject().name() + "' has no path to follow");
    return;
  }
  const int start = resolvedStart();
  moving_ = true;
  paused_ = false;
  current_ = start;
  target_ = start;
  if (!moveToPath) {
    transform().setPosition(waypoint(start));
    reach(start);
  }
}

void PathFollower::pause(float seconds) {
  ++generation_;
  paused_ = true;
  pauseLeft_ = seconds > 0 ? seconds : -1;
}

void PathFollower::resume() {
  ++generation_;
  paused_ = false;
}

void PathFollower::stop() {
  ++generation_;
  moving_ = false;
  paused_ = false;
}

void PathFollower::reverse() {
  ++generation_;
  direction_ = -direction_;
  if (!moving_ || points_.empty()) return;
  // Head back to the waypoint we came from; if we stand on it, to the one beyond.
  const bool atCurrent = glm::length(transform().position() - waypoint(current_)) <= kArriveEpsilon;
  if (!atCurrent) {
    target_ = current_;
    return;
  }
  const int next = current_ + direction_;
  if (next >= 0 && next < waypointCount()) {
    target_ = next;
  } else if (loopType == LoopType::Loop) {
    target_ = direction_ > 0 ? 0 : waypointCount() - 1;
  } else {
    // Standing on the end of the path with nowhere further to go that way.
    target_ = current_;
    direction_ = -direction_;
  }
}

void PathFollower::reach(int index) {
  current_ = index;
  bool ended = false;
  const int count = waypointCount();
  int next = index + direction_;
  if (next < 0 || next >= count) {
    switch (loopType) {
      case LoopType::None:
        ended = true;
        moving_ = false;
        break;
      case LoopType::Loop:
        next = direction_ > 0 ? 0 : count - 1;
        break;
      case LoopType::PingPong:
        // With 4 waypoints, arriving at 3 going forward turns direction_ to -1 and makes 2 the
        // next target; a lone waypoint stays its own target.
        direction_ = -direction_;
        next = count > 1 ? index + direction_ : index;
        break;
    }
  }
  if (!ended) target_ = next;
  const unsigned before = generation_;
  if (index < static_cast<int>(events_.size()) && events_[index]) {
    WaypointEvent fn = events_[index];  // a copy: the handler may rewrite the list
    fn(index);
  }
  // A handler that restarted, paused or stopped the walk has changed generation_, and the end is
  // then not reported.
  if (ended && before == generation_ && onPathEnd) {
    auto fn = onPathEnd;
    fn();
  }
}

void PathFollower::face(const Vec3& d) {
  if (!orientToPath) return;
  Vec3 dir = d;
  switch (rotationLock) {
    case RotationLock::None:
      break;
    case RotationLock::Y:
      dir.y = 0;
      break;
    case RotationLock::X:
      dir.x = 0;
      break;
    case RotationLock::Z:
      return;  // turning about Z never changes which way we face
  }
  // Going straight up under a Y lock leaves no direction; the old rotation stays, and normalize is
  // not asked to divide by zero.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  if (rotationLock == RotationLock::X) {
    transform().setRotation(glm::angleAxis(std::atan2(-dir.y, dir.z), math::kRight));
  } else {
    transform().setRotation(math::lookRotation(dir));
  }
}

void PathFollower::onEnable() {
  if (startOnShow && !moving_ && !points_.empty()) startMove();
}

void PathFollower::update() {
  if (!moving_ || points_.empty()) return;
  const float dt = time().deltaTime();
  float walkTime = dt;
  if (paused_) {
    if (pauseLeft_ < 0) return;
    // With 0.1 left and dt = 0.25 this becomes -0.15, and 0.15 s of the frame is spent walking.
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) return;
    paused_ = false;
    walkTime = -pauseLeft_;  // only the part of the frame after the pause ended
  }
  float budget = std::max(0.0f, speed) * walkTime;
  // A zero-length walk still arrives at a waypoint it already stands on.
  for (int guard = 0; guard < 4 * waypointCount() + 4 && moving_ && !paused_; ++guard) {
    const Vec3 pos = transform().position();
    const Vec3 goal = waypoint(target_);
    const Vec3 delta = goal - pos;
    const float dist = glm::length(delta);
    if (dist > budget + kArriveEpsilon) {
      if (budget <= 0) break;
      const Vec3 dir = delta / dist;
      transform().setPosition(pos + dir * budget);
      face(dir);
      break;
    }
    transform().setPosition(goal);
    if (dist > 1e-6f) face(delta / dist);
    budget = std::max(0.0f, budget - dist);
    const unsigned before = generation_;
    reach(target_);
    if (before != generation_) break;  // a callback took over
    // With the budget spent, go on only if the next waypoint lies at the same spot, so coincident
    // waypoints are reached in the same frame; the loop's guard ends this when all coincide on a
    // looping path.
    if (budget <= 0 && glm::length(waypoint(target_) - goal) > kArriveEpsilon) break;
  }
}

}  // namespace platform
