#pragma once
// Path traffic: vehicles that ride a PathFollower along a fixed path of waypoints, with no
// physics steering.
//   AI2            a progress marker's trigger zone: the bus ("PlayerFollow") entering it sets
//                  GlobalValues::current to value (the bus's progress as a waypoint index of
//                  the path traffic's paths) and logs "player<value>".
//   TrafficSystem  the spawner: three routines, first after 1, 4 and 6 s. Each one, while a
//                  progress is recorded (current != 0), puts a vehicle from a random one of the
//                  first six templates (vehicles for routines 1 and 3, vehicles2 for 2) on its
//                  path (test, path1, test2) at waypoint current + 20, then runs again after a
//                  whole number of seconds drawn from 18-34, 18-24 and 12-19. Writes
//                  "chunkInfo" = 0 when the key is absent.
//   AIMovement     a spawned vehicle: every 3 s from 5 s on, destroyed when its waypoint is more
//                  than 30 ahead of or 10 behind the bus's progress; spins its tyres by 50 + 360
//                  x frame time degrees a frame while it moves; pauses while a blocking collider
//                  stays in its trigger zone and drives on 10 s after the last one left.
//   KingAI         a vehicle placed in the scene on its own path: the bus entering its zone
//                  stops it; if the bus is still there 5 s later it turns back along its path,
//                  and if the bus leaves first it drives on 1 s later.
// The trigger zones lie ahead of the vehicles, so a vehicle waits behind whatever is in its
// way. Besides the bus, bus stops ("BusStation") and pause zones ("b1"), a path vehicle also
// waits for any other vehicle ("TrafficVehicle"): it is moved by its path alone and would
// otherwise drive straight through the car in front; it goes on 1 s after that car has gone.
// A spawn that would put a vehicle past the end of its path, or where a vehicle or the bus
// already stands, is skipped (the routine still runs again).

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform {
class Collider;
class PathFollower;
}  // namespace platform

class AI2 : public platform::Component {
 public:
  int value = 0;
  void onTriggerEnter(platform::Collider& other) override;
};

class TrafficSystem : public platform::Component {
 public:
  std::vector<platform::Template> vehicles;   // routines 1 and 3; six or more
  std::vector<platform::Template> vehicles2;  // routine 2; six or more
  std::vector<platform::Vec3> test, path1, test2;
  float spawnClearance_m = 8;
  platform::ObjectHandle parent;  // spawned vehicles are put under it, if set

  void start() override;

  // The vehicles made so far that still exist (tests and diagnostics).
  std::vector<platform::GameObject*> spawned() const;

  static constexpr int kSpawnAhead = 20;
  static constexpr int kTemplatesUsed = 6;

 private:
  struct Routine {
    std::string name;
    double firstAfter_s;
    int againMin_s, againMax_s;  // inclusive
  };
  void runRoutine(int routine);
  void spawn(const std::vector<platform::Template>& from, const std::vector<platform::Vec3>& path);
  std::vector<platform::ObjectHandle> spawned_;
};

// The blocking tags of a path vehicle's zone.
bool blocksPathVehicle(const platform::GameObject& other);

class AIMovement : public platform::Component {
 public:
  std::array<platform::ObjectHandle, 4> tyres;
  platform::Ref<platform::PathFollower> currentCar;  // fetched on the first frame

  void start() override;
  void lateUpdate() override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  bool tyresTurning() const { return tyremovement_; }

  static constexpr int kAheadLimit = 30;
  static constexpr int kBehindLimit = 10;
  static constexpr double kRestartAfter_s = 10;
  static constexpr double kTrafficRestartAfter_s = 1;

 private:
  void checkWindow();
  bool tyremovement_ = true;
};

class KingAI : public platform::Component {
 public:
  bool constraint = false;  // false: the follower turns only about Y
  std::array<platform::ObjectHandle, 4> wheels;

  void start() override;
  void lateUpdate() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  bool turnBackPending() const { return check_; }
  bool playerInFront() const { return move_; }

  static constexpr double kTurnBackAfter_s = 5;
  static constexpr double kDriveOnAfter_s = 1;

 private:
  platform::Ref<platform::PathFollower> follower_;
  bool check_ = false;
  bool move_ = false;
};

// The per-frame wheel spin of path vehicles: 50 + 360 x frame time degrees about the wheel's
// own x axis.
void spinPathWheels(const std::array<platform::ObjectHandle, 4>& wheels, float frameTime_s);
