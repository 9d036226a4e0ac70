#pragma once
// The challenge data: one objective (Challenge), one challenge (Mission: a primary objective, a
// condition and a coin reward), and the list shipped in assets/challenges.json.
//
// Units of Challenge::Value by kind: Time minutes (whole), Distance kilometres, Speed_Limited
// km/h, Traffic_Rules / Collision / Overtakes a count, JustTime unused (0).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Challenge {
  enum class Cmodes : int {
    Time = 0,
    Traffic_Rules = 1,
    Collision = 2,
    Distance = 3,
    Speed_Limited = 4,
    Overtakes = 5,
    JustTime = 6
  };
  Cmodes state = Cmodes::JustTime;
  float Value = 0;

  // "Time", "Traffic_Rules", ...: the names the checks and the content file use.
  static std::string_view name(Cmodes kind);
  static std::optional<Cmodes> fromName(std::string_view name);
};

struct Mission {
  std::vector<Challenge> Challenges;  // [0] the primary objective, [1] the condition
  int Reward = 0;                     // coins paid on completion
  std::string title;                  // shown on the list tile and the driving display

  const Challenge& objective() const { return Challenges.at(0); }
  const Challenge& condition() const { return Challenges.at(1); }
};

// The most challenges the list and the save keys hold ("CompleteChallenges" runs to 16).
inline constexpr int kMaxChallenges = 15;
inline constexpr std::size_t kMaxChallengeTitle = 22;  // characters that fit on a tile

// Reads and checks the challenge list. Throws world::ContentError
// ("<file>: challenges[i].<entry>: <fault>") for anything a challenge could not be played with:
// unknown kinds, a primary objective that is not Time or Distance, values outside their kind's
// range, a missing or negative reward, a title too long for its tile, or a pair that could never
// complete (a distance with JustTime or Speed_Limited).
std::vector<Mission> loadChallenges(const std::filesystem::path& file);
std::vector<Mission> parseChallenges(const std::string& text, const std::string& fileName);

// What the driving display and the list say of a challenge: "Drive for 3 minutes",
// "Cover 2.5 km"; "Fewer than 3 crashes", "More than 2 overtakes", ...; "" for JustTime.
std::string describeObjective(const Challenge& objective);
std::string describeCondition(const Challenge& condition);
