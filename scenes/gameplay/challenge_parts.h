#pragma once
// The gameplay scene's challenge and road-rule parts:
//   - the ChallengeModeController on the scene's "ChallengeModeController" slot (shown by the
//     level initializer in a challenge), with the list from assets/challenges.json;
//   - "ChallengePanel" on the driving display, under the top bar: the challenge's title and
//     objective ("ChallengeObjective"), the clock ("ChallengeClock") or the distance
//     ("ChallengeDistance"), each a frame whose first child shows the value, and the condition's
//     progress ("ChallengeCondition");
//   - "RoadRules" (the junction signals, switching the lamps of the city's signal poles) and
//     "RuleBreaks" (the bus's breaks, every mode), with the "RuleBreakNotice" on the driving
//     display.

#include <filesystem>
#include <memory>

#include "platform/core/scene.h"
#include "scenes/gameplay/driving_display.h"
#include "scenes/world/city_builder.h"

namespace world {
class RoadNetwork;
}

namespace scenes::gameplay {

void buildChallengeParts(platform::Scene& scene, platform::GameObject& controllerSlot,
                         const DrivingDisplay& display, const std::filesystem::path& assets);

void buildRoadRules(platform::Scene& scene, std::shared_ptr<const ::world::RoadNetwork> net,
                    const world::CityObjects& city, const DrivingDisplay& display);

}  // namespace scenes::gameplay
