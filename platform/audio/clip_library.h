#pragma once
// The game's sounds, synthesised in code when the library is built (no sample files), looked
// up by name. Every clip is mono at AudioClip::kDefaultSampleRate. Loop clips (loopable())
// repeat without a seam and begin and end on a zero crossing; one-shots start and end on
// silence. The same seed gives the same samples on every run.
//
//   const ClipLibrary& clips = ClipLibrary::shared();   // built once per process, ~tens of ms
//   source->setClip(clips.get(clip_names::kHorn));
//
// Engine, idle and cab loops are tuned to be pitched between 0.5 and 2.0.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

namespace clip_names {
// Loops.
inline constexpr const char* kEngineLoop = "engine_loop";     // running engine, outside
inline constexpr const char* kEngineIdle = "engine_idle";     // idling engine
inline constexpr const char* kEngineCab = "engine_cab";       // running engine heard in the cab
inline constexpr const char* kTransmission = "transmission";  // gearbox whine
inline constexpr const char* kBrakeHiss = "brake_hiss";
inline constexpr const char* kHorn = "horn";            // two detuned tones, held
inline constexpr const char* kIndicator = "indicator";  // tick-tock
inline constexpr const char* kReverseBeep = "reverse_beep";
inline constexpr const char* kFootsteps = "footsteps";
inline constexpr const char* kWind = "wind";
inline constexpr const char* kCityAmbience = "city_ambience";  // distant traffic hum
inline constexpr const char* kCabAmbience = "cab_ambience";
inline constexpr const char* kNightAmbience = "night_ambience";  // crickets
inline constexpr const char* kRain = "rain";
inline constexpr const char* kGasFill = "gas_fill";
inline constexpr const char* kMusic = "music";           // gameplay music, 8 bars
inline constexpr const char* kMenuMusic = "menu_music";  // menu music, 8 bars
inline constexpr const char* kCardShuffle = "card_shuffle";
// One-shots.
inline constexpr const char* kEngineStart = "engine_start";
inline constexpr const char* kEngineStop = "engine_stop";
inline constexpr const char* kAirRelease = "air_release";  // kneeling, doors: pneumatic
inline constexpr const char* kGearShift = "gear_shift";
inline constexpr const char* kDoor = "door";
inline constexpr const char* kBusStopChime = "bus_stop_chime";
inline constexpr const char* kCrash = "crash";
inline constexpr const char* kJump = "jump";
inline constexpr const char* kButtonClick = "button_click";
inline constexpr const char* kTick = "tick";
inline constexpr const char* kBlockClick = "block_click";
inline constexpr const char* kUiIn = "ui_in";
inline constexpr const char* kUiOut = "ui_out";
inline constexpr const char* kSwipe = "swipe";
inline constexpr const char* kPurchase = "purchase";
inline constexpr const char* kNotifier = "notifier";
inline constexpr const char* kUpgrade = "upgrade";
inline constexpr const char* kLevelCompleted = "level_completed";
inline constexpr const char* kChallengeComplete = "challenge_complete";
}  // namespace clip_names

class ClipLibrary {
 public:
  // Synthesises every built-in clip; the seed changes only the noise.
  explicit ClipLibrary(std::uint64_t seed = 1);
  // One library per process, built on first use (thread-safe).
  static const ClipLibrary& shared();

  // nullptr for an unknown name (logged once per name).
  ClipPtr get(std::string_view name) const;
  bool contains(std::string_view name) const { return clips_.count(name) != 0; }
  std::vector<std::string> names() const;  // sorted
  std::size_t size() const { return clips_.size(); }
  // Adds or replaces a clip under its own name.
  void add(ClipPtr clip);
  // Wall-clock seconds the constructor took.
  double buildSeconds() const { return buildSeconds_; }

 private:
  std::map<std::string, ClipPtr, std::less<>> clips_;
  double buildSeconds_ = 0;
};

}  // namespace platform
