#pragma once
// Career route 1 of the gameplay scene, headless, with the autopilot at the wheel and the traffic
// pool on, and a watcher that looks at every traffic car after every frame: on the road, above
// it, not stuck inside another car, not standing in one place for good, and where each spawn
// burst put it relative to the bus.
//
// The world is the gameplay scene as the program builds it (minus buildings and furniture, which
// traffic neither sees nor drives on). The road network is read once more here so the watcher
// can ask it where the asphalt is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/environment/road_network.h"
#include "game/play/bus_contacts.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "game/traffic/traffic_pool.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/support/game_globals.h"

namespace traffic_route_test {

using platform::Vec3;

inline constexpr double kFrame = 1.0 / 60.0;

struct RouteTrafficSetup {
  int route = 1;
  int density = 3;  // "Traffic"
  std::uint64_t seed = 1;
};

// One spawn burst as the bus released it.
struct Burst {
  double time = 0;
  Vec3 busPosition{0};
  Vec3 busForward{0, 0, 1};
  std::string zone;
  std::vector<std::pair<Vec3, Vec3>> cars;  // position and forward of every car it showed
};

// Ground-plane box of a traffic car's shell.
struct Footprint {
  Vec3 centre{0};
  Vec3 right{1, 0, 0}, forward{0, 0, 1};
  float halfWidth = 0, halfLength = 0;
};

inline Footprint footprintOf(platform::GameObject& car) {
  Footprint f;
  const platform::Transform& t = car.transform();
  f.right = t.right();
  f.forward = t.forward();
  f.right.y = f.forward.y = 0;
  f.right = glm::length(f.right) > 1e-4f ? glm::normalize(f.right) : Vec3(1, 0, 0);
  f.forward = glm::length(f.forward) > 1e-4f ? glm::normalize(f.forward) : Vec3(0, 0, 1);
  Vec3 size{1.8f, 1.4f, 4.4f};
  Vec3 centre{0};
  if (auto* shell = car.getComponent<platform::BoxCollider>()) {
    size = shell->size();
    centre = shell->center();
  }
  f.centre = t.transformPoint(centre);
  f.halfWidth = size.x / 2;
  f.halfLength = size.z / 2;
  return f;
}

// Whether two footprints overlap by more than `slack` metres on every separating axis (so cars
// that merely touch, bumper to bumper, do not count).
inline bool interpenetrate(const Footprint& a, const Footprint& b, float slack) {
  const Vec3 d{b.centre.x - a.centre.x, 0, b.centre.z - a.centre.z};
  for (const Vec3& axis : {a.right, a.forward, b.right, b.forward}) {
    const float ra = a.halfWidth * std::abs(glm::dot(a.right, axis)) +
                     a.halfLength * std::abs(glm::dot(a.forward, axis));
    const float rb = b.halfWidth * std::abs(glm::dot(b.right, axis)) +
                     b.halfLength * std::abs(glm::dot(b.forward, axis));
    if (std::abs(glm::dot(d, axis)) > ra + rb - slack) return false;
  }
  return true;
}

// Degrees between the bus's heading and the direction from the bus to p, on the ground.
inline float bearingFromHeading(const Vec3& busPosition, const Vec3& busForward, const Vec3& p) {
  Vec3 to{p.x - busPosition.x, 0, p.z - busPosition.z};
  Vec3 fwd{busForward.x, 0, busForward.z};
  if (glm::length(to) < 1e-3f || glm::length(fwd) < 1e-3f) return 0;
  const float c = std::clamp(glm::dot(glm::normalize(to), glm::normalize(fwd)), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

inline std::string describe(const Vec3& p) {
  std::ostringstream s;
  s.precision(1);
  s << std::fixed << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

class RouteTrafficWorld {
 public:
  explicit RouteTrafficWorld(RouteTrafficSetup setup = {})
      : setup_(setup), scope_(prefs), engine(test_support::engineConfigWithSeed(setup.seed)) {
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    network = std::make_unique<world::RoadNetwork>(world::RoadNetwork::load(
        (std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets" / "world" / "city.json").string()));
    engine.addModule(std::make_unique<platform::Input>());
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    platform::UiConfig ui;
    ui.headless = true;
    this->ui = engine.addModule(std::make_unique<platform::UiSystem>(engine, ui));
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));

    scenes::gameplay::GameplaySceneOptions options;
    options.buildings = false;
    options.furniture = false;
    options.autopilot = true;
    options.traffic = true;
    engine.scenes().add("GamePlay", [options](platform::SceneBuild& b) {
      scenes::gameplay::buildGameplayScene(b, options);
    });
    loadLevel();
  }

  ~RouteTrafficWorld() {
    engine.shutdown();
    test_support::resetGameGlobals();
  }

  // (Re)starts the career level as the menu would: the level's preferences, then the scene.
  void loadLevel() {
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Career);
    prefs.setInt("PD_CurrentLevel", setup_.route);
    prefs.setInt("SelectedVehicle", 0);
    prefs.setInt("FirstTime", 1);
    prefs.setInt("Coins", 500);
    prefs.setInt("Traffic", setup_.density);
    engine.scenes().load("GamePlay");
    engine.frame(kFrame);
    engine.frame(kFrame);
    watchBursts();
    carsSeen_.clear();
    ++levelsLoaded;
  }

  GamePlay* gamePlay() const { return GamePlay::instance; }
  SimpleCarController* bus() const { return SimpleCarController::Instance; }
  TrafficPool* pool() const { return TrafficPool::Instance; }
  std::string result() const { return gamePlay() ? gamePlay()->levelResult() : "<none>"; }
  double gameTime() const { return engine.time().time(); }

  // One frame, then every check on every shown traffic car.
  void step() {
    engine.frame(kFrame);
    ++frames;
    watchCars();
  }

  // ---- what the watcher found --------------------------------------------------------------

  struct Incident {
    double time;
    std::string what;
  };
  std::vector<Burst> bursts;
  std::vector<Incident> offRoad, fellThrough, stuck, stalled, poolFaults;
  int levelsLoaded = 0;
  long frames = 0;
  long carFrames = 0;  // shown cars summed over frames
  int mostShown = 0;
  double longestOverlap_s = 0;
  double longestOffRoad_s = 0;
  double longestStand_s = 0;  // a shown car's longest wait within standStill_m of one place

  // Once a car has been shown this long (and its spawn safety period is over) it must be on the
  // asphalt: the grace covers a car being placed and settling onto its wheels.
  double placeGrace_s = 0.5;
  // Overlap deeper than this, in metres, is "inside" another car rather than touching it.
  float overlapSlack_m = 0.1f;
  double stuckLimit_s = 5;
  float fallenBelow_m = -1.0f;
  // A car that has not got standStill_m away from where it stood for stallLimit_s is stalled:
  // longer than any wait in a queue that moves. Waiting for the bus itself does not count.
  float standStill_m = 2.0f;
  double stallLimit_s = 60;

  bool press(const std::string& widget) { return ui && ui->press(widget); }

  std::unique_ptr<world::RoadNetwork> network;
  platform::Preferences prefs;
  platform::UiSystem* ui = nullptr;

 private:
  struct CarState {
    bool shown = false;
    double shownAt = 0;
    double offRoadSince = -1;
    bool offRoadReported = false;
    bool fallReported = false;
    Vec3 standingAt{0};
    double standingSince = 0;
    bool stallReported = false;
  };

  void watchBursts() {
    BusContacts::SpawnBurst release = BusContacts::trafficPool;
    if (!release) return;
    BusContacts::trafficPool = [this, release](platform::GameObject& zone, const Vec3& busForward) {
      TrafficPool* p = pool();
      std::vector<bool> before;
      if (p) {
        for (auto& h : p->CarsInPool) before.push_back(h.get() && h.get()->activeSelf());
      }
      const int shown = release(zone, busForward);
      Burst b;
      b.time = gameTime();
      b.zone = zone.name();
      b.busForward = busForward;
      if (SimpleCarController* c = bus()) b.busPosition = c->transform().position();
      if (p) {
        for (std::size_t i = 0; i < p->CarsInPool.size() && i < before.size(); ++i) {
          platform::GameObject* car = p->CarsInPool[i].get();
          if (car && car->activeSelf() && !before[i]) {
            b.cars.emplace_back(car->transform().position(), car->transform().forward());
          }
        }
      }
      bursts.push_back(std::move(b));
      return shown;
    };
  }

  void watchCars() {
    TrafficPool* p = pool();
    if (!p) return;
    const double now = gameTime();
    const std::string fault = p->checkInvariant();
    if (!fault.empty() && poolFaults.size() < 20) poolFaults.push_back({now, fault});

    std::vector<std::pair<std::size_t, Footprint>> solid;
    int shownCount = 0;
    for (std::size_t i = 0; i < p->CarsInPool.size(); ++i) {
      platform::GameObject* car = p->CarsInPool[i].get();
      CarState& s = carsSeen_[i];
      const bool shown = car && car->activeInHierarchy();
      if (shown && !s.shown) {
        s = CarState{};
        s.shownAt = now;
        s.standingSince = now;
        if (car) s.standingAt = car->transform().position();
      }
      s.shown = shown;
      if (!shown) continue;
      ++shownCount;
      ++carFrames;
      auto* driver = car->getComponent<Vehicle_TrafficHandler>();
      const bool placing = (driver && driver->inSafetyPeriod()) || now - s.shownAt < placeGrace_s;
      const Vec3 pos = car->transform().position();
      const std::string who = car->name() + " #" + std::to_string(i);

      if (pos.y < fallenBelow_m && !s.fallReported) {
        s.fallReported = true;
        fellThrough.push_back({now, who + " at " + describe(pos)});
      }
      if (!placing && !network->isOnRoad(pos)) {
        if (s.offRoadSince < 0) s.offRoadSince = now;
        longestOffRoad_s = std::max(longestOffRoad_s, now - s.offRoadSince);
        if (!s.offRoadReported) {
          s.offRoadReported = true;  // one incident per showing
          std::string heading;
          if (driver) {
            if (platform::GameObject* node = driver->CurrentNode.get()) {
              heading = ", driving to node " + node->name() + " at " +
                        describe(node->transform().position());
            }
            heading += ", " + std::to_string(static_cast<int>(driver->CurrentSpeed)) + " km/h";
          }
          // Who was about: a car pushed off the road names its pusher.
          std::string near;
          for (const auto& o : engine.activeScene().objects()) {
            if (!o || o.get() == car || !o->activeInHierarchy()) continue;
            if (!o->getComponent<platform::RigidBody>()) continue;
            const Vec3 at = o->transform().position();
            if (glm::distance(at, pos) >= 20) continue;
            near += (near.empty() ? "" : ", ") + o->name() + " at " + describe(at);
          }
          if (!near.empty()) heading += "; within 20 m: " + near;
          offRoad.push_back({now, who + " at " + describe(pos) + heading + ", shown " +
                                      std::to_string(now - s.shownAt) + " s"});
        }
      } else {
        s.offRoadSince = -1;
      }
      // Waiting behind the player's bus is no stall, however long the bus stands: that is the
      // player's (or the autopilot's) doing.
      platform::GameObject* seen = driver ? driver->lastHit().gameObject() : nullptr;
      const bool waitingForBus =
          driver && driver->currentBrakeTorque() > 0 && seen && seen->compareTag("PlayerFollow");
      if (placing || waitingForBus || glm::distance(pos, s.standingAt) > standStill_m) {
        s.standingAt = pos;
        s.standingSince = now;
      }
      longestStand_s = std::max(longestStand_s, now - s.standingSince);
      if (now - s.standingSince > stallLimit_s && !s.stallReported) {
        s.stallReported = true;
        std::string waiting;
        if (driver) {
          waiting = driver->currentBrakeTorque() > 0 ? ", braking" : ", pushing";
          if (platform::GameObject* seen = driver->lastHit().gameObject()) {
            platform::Transform* owner = seen->transform().parent();
            waiting += " (last saw " + (owner ? owner->gameObject().name() + "/" : std::string()) +
                       seen->name() + ")";
          }
        }
        stalled.push_back({now, who + " at " + describe(pos) + " since " +
                                    std::to_string(s.standingSince) + " s" + waiting});
      }
      if (!placing) solid.emplace_back(i, footprintOf(*car));
    }
    mostShown = std::max(mostShown, shownCount);

    std::set<std::pair<std::size_t, std::size_t>> touching;
    for (std::size_t a = 0; a < solid.size(); ++a) {
      for (std::size_t b = a + 1; b < solid.size(); ++b) {
        if (!interpenetrate(solid[a].second, solid[b].second, overlapSlack_m)) continue;
        const auto key = std::make_pair(solid[a].first, solid[b].first);
        touching.insert(key);
        auto it = overlapSince_.try_emplace(key, now).first;
        const double lasted = now - it->second;
        longestOverlap_s = std::max(longestOverlap_s, lasted);
        if (lasted > stuckLimit_s && !stuckReported_.count(key)) {
          stuckReported_.insert(key);
          stuck.push_back({now, "cars #" + std::to_string(key.first) + " and #" +
                                    std::to_string(key.second) + " inside each other since " +
                                    std::to_string(it->second) + " s at " +
                                    describe(solid[a].second.centre)});
        }
      }
    }
    for (auto it = overlapSince_.begin(); it != overlapSince_.end();) {
      if (touching.count(it->first)) {
        ++it;
      } else {
        stuckReported_.erase(it->first);
        it = overlapSince_.erase(it);
      }
    }
  }

  RouteTrafficSetup setup_;
  platform::Preferences::Scope scope_;

 public:
  platform::Engine engine;

 private:
  std::map<std::size_t, CarState> carsSeen_;
  std::map<std::pair<std::size_t, std::size_t>, double> overlapSince_;
  std::set<std::pair<std::size_t, std::size_t>> stuckReported_;
};

inline std::string listed(const std::vector<RouteTrafficWorld::Incident>& incidents,
                          std::size_t most = 8) {
  std::ostringstream s;
  for (std::size_t i = 0; i < incidents.size() && i < most; ++i) {
    s << "\n  t=" << incidents[i].time << " s: " << incidents[i].what;
  }
  if (incidents.size() > most) s << "\n  ... " << incidents.size() - most << " more";
  return s.str();
}

}  // namespace traffic_route_test
