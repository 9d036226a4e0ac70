/*
 * Holds one replaceable callback per link between the level and another subsystem, as globals of
 * the process. Owners store a function through the setters and the level calls through the
 * matching plain functions, which do nothing or return nullopt while the slot is empty. The slots
 * outlive a scene, so whatever a callback captures must live until it is replaced or reset() runs.
 */
#include "game/play/level_links.h"

#include <utility>

namespace level_links {
namespace {

std::function<void(int)> gSpawnBurstSink;
int gLastSpawnBurst = -1;
std::function<void()> gBusStationReached;
std::function<std::optional<int>()> gChallengeReward;
std::function<void(platform::GameObject&, platform::GameObject&)> gOrbitTarget;
std::function<std::optional<float>()> gDistance;

}  // namespace

void setSpawnBurstSink(std::function<void(int)> sink) {
  gSpawnBurstSink = std::move(sink);
}
void setSpawnBurst(int cars) {
  // Remembered before the sink runs, so a sink that asks lastSpawnBurst() sees the new value. A
  // sink published later is not sent the earlier one.
  gLastSpawnBurst = cars;
  if (gSpawnBurstSink) gSpawnBurstSink(cars);
}
int lastSpawnBurst() {
  return gLastSpawnBurst;
}

void setBusStationReachedHandler(std::function<void()> handler) {
  gBusStationReached = std::move(handler);
}
void busStationReached() {
  if (gBusStationReached) gBusStationReached();
}

void setChallengeRewardProvider(std::function<std::optional<int>()> provider) {
  gChallengeReward = std::move(provider);
}
std::optional<int> challengeReward() {
  // nullopt covers both cases, no provider published and a provider that has no reward to report;
  // callers cannot tell them apart.
  return gChallengeReward ? gChallengeReward() : std::nullopt;
}

void setDistanceProvider(std::function<std::optional<float>()> provider) {
  gDistance = std::move(provider);
}
std::optional<float> distanceKm() {
  return gDistance ? gDistance() : std::nullopt;
}

void setOrbitTargetSetter(
    std::function<void(platform::GameObject&, platform::GameObject&)> setter) {
  gOrbitTarget = std::move(setter);
}
void setOrbitTarget(platform::GameObject& orbitCam, platform::GameObject& bus) {
  if (gOrbitTarget) gOrbitTarget(orbitCam, bus);
}

void reset() {
  gSpawnBurstSink = nullptr;
  gLastSpawnBurst = -1;
  gBusStationReached = nullptr;
  gChallengeReward = nullptr;
  gOrbitTarget = nullptr;
  gDistance = nullptr;
}

}  // namespace level_links
