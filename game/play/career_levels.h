#pragma once
// The career level records (time limit, reward, crash allowance) as the level controller reads
// them. The passenger system owns the real table; it publishes it here with
// setCareerLevelProvider so game/play does not depend on it.

#include <functional>
#include <optional>

struct CareerLevelRecord {
  int LevelTime = 90;   // seconds
  int LevelReward = 0;  // coins
  int CollisionChances = 5;
};

// Answers the record of a 0-based career level index, or nullopt when it has none.
using CareerLevelProvider = std::function<std::optional<CareerLevelRecord>(int levelIndex)>;

// Publishes the table (an empty function withdraws it).
void setCareerLevelProvider(CareerLevelProvider provider);
bool hasCareerLevelProvider();

// The record of the level; without a provider, or for an index the provider does not know, the
// fallback record (90 s, 5 crashes) and one log line per run.
CareerLevelRecord careerLevelRecord(int levelIndex);
