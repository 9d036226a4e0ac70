/*
 * Builds the scene objects that a career game needs from the route file: bus stops, passenger
 * figures, the passenger and ticket systems, and the guidance arrow. buildCareerRoutes first
 * checks the bay names against the road network, then turns each route into a level record whose
 * stops hang under the level object of the same index. The finished records and the two pools of
 * figures are handed to MyPassengerSystem. The stops and the arrow are left inactive, so they take
 * no part in play until something activates them.
 */
#include "scenes/gameplay/career_route_parts.h"

#include <string>

#include "game/environment/polyline.h"
#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "game/passengers/passenger_figures.h"
#include "game/passengers/passenger_ticket_system.h"
#include "game/passengers/route_guidance.h"
#include "game/passengers/stop_arrow_placer.h"
#include "game/state/zone_tags.h"
#include "game/play/game_play.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "scenes/gameplay/guidance_parts.h"
#include "scenes/world/layers.h"

namespace scenes::gameplay {

using platform::GameObject;
using platform::Vec3;

namespace {

// Where people wait beside a bay, metres from its centre line: a pavement bay leaves only a
// strip of pavement behind it, a bay painted on the kerb lane the whole pavement.
constexpr float kKerbTop_m = 0.15f;
constexpr float kWaitBehindCutBay_m = 0.6f;
constexpr float kWaitBehindPaintedBay_m = 1.1f;
constexpr float kSpotSpacing_m = 0.9f;
constexpr float kFirstSpotAhead_m = 2.6f;  // level with the front door of a parked bus

GameObject* stopObject(platform::Scene& scene, const ::world::Bay& bay,
                       const CareerStopRecord& record, const std::string& name,
                       platform::Transform* parent) {
  GameObject* o = scene.createObject(name, parent);
  // Position and heading are set in world space, so the stop lands on the bay wherever its level
  // object sits. The spots and the zone below use local coordinates and inherit this pose.
  o->transform().setPosition(bay.centre);
  o->transform().setEulerAngles({0, bay.headingDeg, 0});
  auto* stop = o->addComponent<BusStop>();
  stop->ToPick = record.ToPick;
  stop->ToDrop = record.ToDrop;
  stop->isFuelStop = record.isFuelStop;

  const bool cut = bay.placement == ::world::BayPlacement::Pavement;
  // Measured from the centre line towards +X, the door side. For a 3 m wide bay the spots stand
  // 1.5 + 0.6 = 2.1 m out if it is cut into the pavement, and 1.5 + 1.1 = 2.6 m if it is painted
  // on the lane.
  const float side = bay.width_m / 2 + (cut ? kWaitBehindCutBay_m : kWaitBehindPaintedBay_m);
  // The queue runs backwards from the front door: the first four spots lie at z = 2.6, 1.7, 0.8
  // and -0.1. Positons keeps that order, and zero waitingSpots leaves it empty.
  for (int j = 0; j < record.waitingSpots; ++j) {
    GameObject* spot = scene.createObject("Spot " + std::to_string(j + 1), &o->transform());
    spot->transform().setLocalPosition(
        {side, kKerbTop_m, kFirstSpotAhead_m - kSpotSpacing_m * static_cast<float>(j)});
    spot->transform().setLocalEulerAngles({0, -90, 0});  // facing the road
    stop->Positons.push_back(spot->handle());
  }

  GameObject* zone = scene.createObject("Zone", &o->transform());
  zone->setTag(std::string(zone_tags::BusStation));
  zone->setLayer(layers::kZones);
  // Half of the 3 m box height, so the trigger reaches from the bay's ground level up to 3 m.
  zone->transform().setLocalPosition({0, 1.5f, 0});
  auto* box = zone->addComponent<platform::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({bay.width_m, 3.0f, bay.length_m});

  addBayHighlight(scene, *o, bay);
  o->setActive(false);
  return o;
}

}  // namespace

CareerRouteObjects buildCareerRoutes(platform::Scene& scene, const ::world::RoadNetwork& net,
                                     const CareerRouteFile& routes,
                                     const std::vector<platform::ObjectHandle>& levels,
                                     GamePlay& gamePlay) {
  checkRouteBays(routes, [&net](const std::string& bay) { return net.findBay(bay) != nullptr; });
  CareerRouteObjects out;

  scene.createObject("IgnoreCollision")->addComponent<IgnoreCollision>();

  std::vector<MyPassengerSystem::Levels> records;
  for (std::size_t i = 0; i < routes.routes.size(); ++i) {
    const CareerRouteRecord& route = routes.routes[i];
    MyPassengerSystem::Levels level;
    level.LevelTime = route.LevelTime;
    level.LevelReward = route.LevelReward;
    level.CollisionChances = route.CollisionChances;
    // A route beyond the end of levels, or one whose handle yields null, gets no stops.
    GameObject* parent = i < levels.size() ? levels[i].get() : nullptr;
    if (parent) {
      for (std::size_t k = 0; k < route.stops.size(); ++k) {
        const CareerStopRecord& s = route.stops[k];
        const ::world::Bay* bay = net.findBay(s.bay);
        if (!bay) continue;  // checked above
        GameObject* o = stopObject(scene, *bay, s, "Stop " + std::to_string(k + 1) + " " + s.bay,
                                   &parent->transform());
        level.busStops.emplace_back(o->getComponent<BusStop>());
      }
    }
    // Pushed even when the level object is absent, so that LevelsData[i] still belongs to
    // routes[i]; skipping it would shift every later level.
    records.push_back(std::move(level));
  }

  GameObject* figures = scene.createObject("Passengers");
  std::vector<platform::ObjectHandle> boarding, alighting;
  for (int i = 0; i < routes.boardingFigures; ++i) {
    // Both figures of index i share one style, so Board 1 and Alight 1 are styled alike.
    const FigureStyle style = figureStyle(i);
    boarding.push_back(buildBoardingFigure(scene, "Board " + std::to_string(i + 1), style,
                                           kPassengerWalkSpeed_mps, &figures->transform())
                           ->handle());
    alighting.push_back(buildAlightingFigure(scene, "Alight " + std::to_string(i + 1), style,
                                             kPassengerWalkSpeed_mps, &figures->transform())
                            ->handle());
  }

  auto* system = scene.createObject("PassengerSystem")->addComponent<MyPassengerSystem>();
  // The three lists are moved into the system, so the locals must not be read after this.
  system->LevelsData = std::move(records);
  system->Passengers = std::move(boarding);
  system->DropPassengers = std::move(alighting);
  out.passengers = system;

  auto* tickets = scene.createObject("TicketSystem")->addComponent<PassengerTicketSystem>();
  tickets->PerfectParkingReward = kPerfectStopReward;
  tickets->GoodParkingReward = kGoodStopReward;
  tickets->AverageParkingReward = kAverageStopReward;
  out.tickets = tickets;

  GameObject* arrow = buildDirectionArrow(scene, "RouteArrow");
  arrow->addComponent<StopArrowPlacer>();
  arrow->setActive(false);
  // The arrow is already inactive here, so gamePlay must reach it through this handle rather than
  // by finding it active.
  gamePlay.Arrows = arrow->handle();
  out.arrow = arrow;
  return out;
}

}  // namespace scenes::gameplay
