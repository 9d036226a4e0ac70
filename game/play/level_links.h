#pragma once
// The level controller's seams to components that other subsystems own (traffic pool, passenger
// system, challenge controller, orbit camera). Each owner publishes a small function here when
// its component is created; with nothing published the step is skipped, so a level runs in a
// scene that lacks any of them. Kept as plain functions so game/play builds without those
// libraries.

#include <functional>
#include <optional>

namespace platform {
class GameObject;
}

namespace level_links {

// Cars per spawn burst of the traffic pool (TrafficPool::Instance->NoOfSpawnsOnTrigger).
void setSpawnBurstSink(std::function<void(int cars)> sink);
// Hands the value to the sink when one is published; always remembered.
void setSpawnBurst(int cars);
// The last value handed over; -1 before the first.
int lastSpawnBurst();

// The passenger system's "the bus reached the stop" (MyPassengerSystem::Instance->
// BusStationReached()).
void setBusStationReachedHandler(std::function<void()> handler);
void busStationReached();

// The Reward of the challenge just played (ChallengeModeController::Instante->Missions
// [currentMissionIndex - 1].Reward); nullopt when there is no challenge.
void setChallengeRewardProvider(std::function<std::optional<int>()> provider);
std::optional<int> challengeReward();

// Kilometres the bus has covered in the mode that measures them (a distance challenge, the
// endless road); nullopt when the level measures none. The report's "distance_km".
void setDistanceProvider(std::function<std::optional<float>()> provider);
std::optional<float> distanceKm();

// Points the orbit camera under orbitCam at the bus (the garageOrbit component's target).
void setOrbitTargetSetter(
    std::function<void(platform::GameObject& orbitCam, platform::GameObject& bus)> setter);
void setOrbitTarget(platform::GameObject& orbitCam, platform::GameObject& bus);

// Drops everything published (tests).
void reset();

}  // namespace level_links
