#pragma once
// Values shared by every scene for the whole run: set when the process starts, never reset by a
// scene change. They carry the menu's choices into a level and a few flags between components.

#include <string>

class GlobalValues {
 public:
  // Index of the last road progress marker the bus passed; path traffic spawns relative to it.
  static inline int current = 0;
  // Steering sensitivity divisor, 50 to 150: the sensitivity slider sets it to
  // 150 - 100 * slider position.
  static inline float sliderValue = 100.0f;
  // Tutorial gates: the accelerate, brake and parking steps were reached.
  static inline bool stop1 = false;
  static inline bool stop2 = false;
  static inline bool stop3 = false;
  // Drive direction of the parking bus: 1 forward, -1 reverse.
  static inline int dir = 1;
  // Steering speed of the parking tutorials' wheel hint; the bay sets it to 400 when parked.
  static inline float SteerSpeed = 0;
  // The engine is running (engine-start control on, engine-stop control off).
  static inline bool engineStart = false;
};

// The level mode values of MyGlobalValues::lvlmode.
enum class LevelMode : int { FreeDrive = 0, Challenge = 1, Career = 2 };

namespace VelstraPkg {

class MyGlobalValues {
 public:
  // The reward a rewarded advert grants: "skiplevel", "doublecoins", "doublecash", "unlocklvl"
  // or "unlockvehicle".
  static inline std::string rewardType = "doublecoins";
  // Level number attached to analytics events.
  static inline int selectedLvl = 1;
  // Adverts are suppressed on this device.
  static inline bool isAdsBlock = false;
  // What the gameplay scene plays: 0 free drive, 1 challenge, 2 career route (LevelMode).
  static inline int lvlmode = 0;
};

}  // namespace VelstraPkg
