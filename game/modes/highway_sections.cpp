/*
 * Runs a ring of road sections by index: rear_ names the rearmost one and moved_ counts the moves,
 * and the road's edges are computed from that count, not read back from the objects. awake links
 * the lanes, start sets the fog and finds the bus, and update asks for a move when the bus is far
 * enough on. recycleRearSection then unlinks the section, returns its traffic, shifts it and links
 * it in front, advancing rear_ and moved_ together.
 */
#include "game/modes/highway_sections.h"

#include <cmath>

#include "game/modes/chunk_changing.h"
#include "game/traffic/traffic_node.h"
#include "game/traffic/traffic_pool.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/render_settings.h"

HighwaySections* HighwaySections::Instance = nullptr;

namespace {

Traffic_Node* nodeOf(const platform::ObjectHandle& h) {
  platform::GameObject* o = h.get();
  return o ? o->getComponent<Traffic_Node>() : nullptr;
}

}  // namespace

void HighwaySections::awake() {
  Instance = this;
  if (Sections.empty()) return;
  if (platform::GameObject* first = Sections.front().root.get()) {
    firstStart_m_ = first->transform().position().z;
  }
  for (std::size_t i = 0; i + 1 < Sections.size(); ++i) join(Sections[i], Sections[i + 1]);
}

void HighwaySections::start() {
  platform::RenderSettings& fog = platform::RenderSettings::of(scene());
  fog.fog = true;
  fog.fogMode = platform::FogMode::Linear;
  fog.fogStart = FogStart_m;
  fog.fogEnd = FogEnd_m;
  if (!Player) {
    if (SimpleCarController* bus = SimpleCarController::Instance) {
      Player = bus->gameObject().handle();
    }
  }
}

void HighwaySections::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void HighwaySections::update() {
  platform::GameObject* bus = Player.get();
  if (!bus || Sections.size() < 2) return;
  const float z = bus->transform().position().z;
  // One section a frame at most: even a bus teleported far ahead catches up within frames.
  if (z - rearStart_m() > KeepBehind_m) recycleRearSection();
}

float HighwaySections::rearStart_m() const {
  return firstStart_m_ + static_cast<float>(moved_) * SectionLength_m;
}

float HighwaySections::frontEnd_m() const {
  return rearStart_m() + static_cast<float>(Sections.size()) * SectionLength_m;
}

const HighwaySections::Section& HighwaySections::front() const {
  // With 14 sections and rear_ = 3 this is index 16 % 14 = 2, the entry just before the rear one.
  return Sections[ringIndex(rear_ + static_cast<int>(Sections.size()) - 1)];
}

int HighwaySections::sectionNumberAt(float z) const {
  // floor, not a plain cast, keeps the numbers right behind the start: 50 m before it, with 100 m
  // sections, is section -1 and not 0.
  return static_cast<int>(std::floor((z - firstStart_m_) / SectionLength_m));
}

void HighwaySections::join(Section& behind, Section& ahead) {
  for (std::size_t l = 0; l < LaneDirections.size(); ++l) {
    if (l >= behind.lanes.size() || l >= ahead.lanes.size()) break;
    // The section a car leaves is the one whose end node gets the link, so in a -1 lane the
    // section ahead feeds the one behind.
    auto& from = LaneDirections[l] > 0 ? behind.lanes[l] : ahead.lanes[l];
    auto& to = LaneDirections[l] > 0 ? ahead.lanes[l] : behind.lanes[l];
    if (from.empty() || to.empty()) continue;
    // The list is replaced, not extended, so a joined end node has exactly one successor.
    if (Traffic_Node* last = nodeOf(from.back())) last->NextNodes = {to.front()};
  }
}

// Clears the links that join made between the two. In a -1 lane the link belongs to the section
// that stays; left in place, it would send cars after the moved section, a whole ring away.
void HighwaySections::part(Section& behind, Section& ahead) {
  for (std::size_t l = 0; l < LaneDirections.size(); ++l) {
    if (l >= behind.lanes.size() || l >= ahead.lanes.size()) break;
    auto& from = LaneDirections[l] > 0 ? behind.lanes[l] : ahead.lanes[l];
    if (from.empty()) continue;
    if (Traffic_Node* last = nodeOf(from.back())) last->NextNodes.clear();
  }
}

void HighwaySections::returnCarsBoundFor(const Section& s) {
  TrafficPool* pool = TrafficPool::Instance;
  platform::GameObject* root = s.root.get();
  if (!pool || !root) return;
  for (const platform::ObjectHandle& h : pool->CarsInPool) {
    platform::GameObject* car = h.get();
    if (!car || !car->activeSelf()) continue;
    auto* driver = car->getComponent<Vehicle_TrafficHandler>();
    platform::GameObject* node = driver ? driver->CurrentNode.get() : nullptr;
    // A car is judged by the node it is heading for, not by where it stands, since that node is
    // about to jump to the front.
    if (node && node->transform().isChildOf(root->transform())) {
      driver->DisableThisCar();
      ++carsReturned_;
    }
  }
}

void HighwaySections::recycleRearSection() {
  if (Sections.size() < 2) return;
  const int n = static_cast<int>(Sections.size());
  Section& moving = Sections[ringIndex(rear_)];
  Section& nextRear = Sections[ringIndex(rear_ + 1)];
  Section& oldFront = Sections[ringIndex(rear_ + n - 1)];
  part(moving, nextRear);
  returnCarsBoundFor(moving);
  if (platform::GameObject* root = moving.root.get()) {
    platform::Vec3 p = root->transform().position();
    // A full ring length takes the section from the rear to just past the old front: 1400 m for 14
    // sections of 100 m.
    p.z += static_cast<float>(n) * SectionLength_m;
    root->transform().setPosition(p);
  }
  if (ChunkChanging* marker = moving.marker.get()) marker->A += n;
  join(oldFront, moving);
  rear_ = static_cast<int>(ringIndex(rear_ + 1));
  ++moved_;
}
