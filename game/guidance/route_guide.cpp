/*
 * Keeps a planned route from the bus to the stop it is sent to and turns the bus's place on that
 * route into two texts, their panels and an icon. lateUpdate() drives it all: it picks the stop,
 * then plans, waits to retry or follows the track, and updateReadouts() derives what is shown from
 * the result. An empty track_ stands for having no route, whether no stop is shown or planning
 * failed. stopKey_ remembers which stop was planned for, so a change of stop is noticed at once.
 */
#include "game/guidance/route_guide.h"

#include <array>
#include <limits>

#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "game/state/global_values.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/shapes.h"
#include "platform/ui/text.h"

RouteGuide* RouteGuide::Instance = nullptr;

namespace {

// The stop the bus is sent to now: shown, in a career level, not yet served.
const BusStop* shownStop() {
  if (VelstraPkg::MyGlobalValues::lvlmode != static_cast<int>(LevelMode::Career)) return nullptr;
  const MyPassengerSystem* system = MyPassengerSystem::Instance;
  const BusStop* stop = system ? system->currentStop() : nullptr;
  if (!stop || !stop->gameObject().activeInHierarchy()) return nullptr;
  return stop;
}

// Stops stand on their bay's centre; the nearest bay is the stop's.
int bayAt(const world::RoadNetwork& net, const glm::vec3& p) {
  int best = -1;
  float bestD2 = std::numeric_limits<float>::infinity();
  for (const world::Bay& b : net.bays()) {
    // The y coordinate is left out, so a stop standing higher or lower than its bay still matches
    // it. Squared lengths order the bays just as lengths would.
    const glm::vec2 d(b.centre.x - p.x, b.centre.z - p.z);
    const float d2 = glm::dot(d, d);
    // Strictly nearer, so the first of two equally near bays wins; with no bays at all the result
    // stays -1.
    if (d2 < bestD2) {
      bestD2 = d2;
      best = b.id;
    }
  }
  return best;
}

// Called every frame, so setActive() runs only when the state really changes.
void show(const platform::ObjectHandle& h, bool on) {
  if (platform::GameObject* o = h.get(); o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

void RouteGuide::awake() {
  Instance = this;
}

void RouteGuide::onDestroy() {
  // Leaves a newer guide registered if this one is destroyed after that one woke.
  if (Instance == this) Instance = nullptr;
}

void RouteGuide::clearRoute() {
  track_ = {};
  // An empty key matches no real one, as those contain a "/". The next stop shown therefore counts
  // as new and is planned for at once, even if it is the same stop as before.
  stopKey_.clear();
  bay_ = -1;
  offRouteTime_s_ = 0;
}

// Needs bay_ set for the current stop. replans_ counts every attempt, failed ones and the first
// plan for a stop included.
void RouteGuide::plan(const glm::vec3& bus, float headingDeg) {
  ++replans_;
  offRouteTime_s_ = 0;
  auto route = network->planRouteToBay(bus, headingDeg, bay_);
  if (route && !route->path.empty()) {
    track_ = guidance::RouteTrack(*network, std::move(*route));
    // Places the bus on the new track straight away; otherwise this frame's read-outs would
    // measure from the start of the path.
    track_.follow(bus);
  } else {
    track_ = {};
    retryIn_s_ = retryPlan_s;
  }
}

void RouteGuide::lateUpdate() {
  const SimpleCarController* car = SimpleCarController::Instance;
  const BusStop* stop = shownStop();
  if (!network || !car || !stop) {
    clearRoute();
    updateReadouts();
    return;
  }
  const platform::Transform& busAt = car->transform();
  const glm::vec3 bus = busAt.position();
  const float heading = world::headingOf(busAt.forward());
  const float dt = time().deltaTime();

  // The instance is set here, because shownStop() found the stop through it. Level index 2 with 3
  // stops completed gives "2/3"; the slash keeps 1 and 12 apart from 11 and 2.
  const std::string key = std::to_string(MyPassengerSystem::Instance->levelIndex()) + "/" +
                          std::to_string(MyPassengerSystem::Instance->stopCompleted());
  if (key != stopKey_) {
    stopKey_ = key;
    stopPosition_ = stop->transform().position();
    bay_ = bayAt(*network, stopPosition_);
    // From here on the position is the bay's centre; the stop's own position is kept only when no
    // bay was found.
    if (bay_ >= 0) stopPosition_ = network->bays()[static_cast<std::size_t>(bay_)].centre;
    plan(bus, heading);
  } else if (track_.empty()) {
    // The last plan failed: count down retryPlan_s before the next try, so that a search without
    // result is not repeated every frame.
    retryIn_s_ -= dt;
    if (retryIn_s_ <= 0) plan(bus, heading);
  } else {
    const float off = track_.follow(bus);
    // One frame back within offRoute_m resets the count. With the defaults the bus must stay more
    // than 9 m off for over 1 s without a break before a new plan is made.
    offRouteTime_s_ = off > offRoute_m ? offRouteTime_s_ + dt : 0.0f;
    if (offRouteTime_s_ > offRouteFor_s) plan(bus, heading);
  }
  updateReadouts();
}

std::optional<float> RouteGuide::nextStopDistance_m() const {
  // remaining_m() gives 0 for an empty track, which would read as having arrived.
  if (track_.empty()) return std::nullopt;
  return track_.remaining_m();
}

void RouteGuide::updateReadouts() {
  cue_.clear();
  cueTurn_ = world::Turn::None;
  std::string distance;
  if (!track_.empty()) {
    const float along = track_.along();
    const float remaining = track_.remaining_m();
    if (const guidance::RouteTurn* turn = track_.nextTurn()) {
      // Negative while the bus is on the connector, so the cue lasts through the turn. For a
      // connector from 200 to 215 m the cue starts at 50 m along (to = 150) and is still there at
      // 205 m (to = -5). While a turn lies ahead, the stop cue is held back even within its range.
      const float to = turn->startAlong_m - along;
      if (to <= turnCueRange_m) {
        cue_ = guidance::turnCueText(turn->turn, to, cueStep_m);
        cueTurn_ = turn->turn;
      }
    } else if (remaining <= stopCueRange_m) {
      cue_ = guidance::stopCueText(remaining, cueStep_m);
    }
    distance = guidance::stopDistanceText(remaining, distanceCoarseFrom_m, distanceCoarseStep_m);
  }
  // Written even when empty, so the text of a lost route does not linger.
  if (platform::Text* t = turnCueText.get()) t->text = cue_;
  if (platform::Text* t = stopDistanceText.get()) t->text = distance;
  show(turnCuePanel, !cue_.empty());
  drawIcon();
  show(stopDistancePanel, !distance.empty());
}

void RouteGuide::drawIcon() {
  platform::Shapes* icon = turnCueIcon.get();
  if (!icon) return;
  // A cue without a turn can only be the stop's, since updateReadouts() sets cueTurn_ with each
  // turn cue.
  const std::string kind = cue_.empty()                     ? ""
                           : cueTurn_ == world::Turn::Left  ? "left"
                           : cueTurn_ == world::Turn::Right ? "right"
                                                            : "stop";
  // The distance in the cue may change often, but the shapes are rebuilt only when the kind does.
  if (kind == iconFor_) return;
  iconFor_ = kind;
  icon->clear();
  const float u = iconSize;
  const platform::Color ink(1, 0.78f, 0.2f, 1);
  if (kind == "stop") {
    icon->addCircle({u / 2, u / 2}, u * 0.32f, platform::Color::rgba8(72, 220, 110));
    icon->addCircle({u / 2, u / 2}, u * 0.32f, platform::Color(1, 1, 1, 0.9f), u * 0.06f);
    return;
  }
  if (kind.empty()) return;
  // A stem up from the bottom that bends over to one side, ending in a head pointing that way.
  const float side = kind == "right" ? 1.0f : -1.0f;
  // Lengths are fractions of the icon's side and y grows downwards. For a right turn at size 44
  // the stem stands at x = 15.84, bends at y = 15.84 and ends at x = 28.16, where the head's base
  // is; a left turn mirrors this about x = 22.
  const float cx = u / 2 - side * u * 0.14f;
  const float bendY = u * 0.36f, tipX = u / 2 + side * u * 0.30f;
  const std::array<platform::Vec2, 3> stem = {platform::Vec2{cx, u * 0.92f},
                                              platform::Vec2{cx, bendY},
                                              platform::Vec2{tipX - side * u * 0.16f, bendY}};
  icon->addPolyline(stem, ink, u * 0.13f);
  const std::array<platform::Vec2, 3> head = {
      platform::Vec2{tipX + side * u * 0.08f, bendY},
      platform::Vec2{tipX - side * u * 0.16f, bendY - u * 0.2f},
      platform::Vec2{tipX - side * u * 0.16f, bendY + u * 0.2f}};
  icon->addPolygon(head, ink);
}
