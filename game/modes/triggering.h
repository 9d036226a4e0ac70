#pragma once
// Triggering: the parking bay detection, on the parking bus next to its VehicleController.
//
// The bay is two trigger zones tagged "End1" and "End2" (its halves), placed so that only a bus
// standing lengthwise inside the bay covers both. The bus counts the halves it is inside; when
// an entry makes the count 2 it is parked: the bay turns green, the bus is held, the camera
// starts its level-end shot, and 2 s later ParkCar() completes the level (if still parked),
// unlocking the next one, with the level panel 1 s after that (Win after the last level).
// Hitting an object tagged "Enemy" fails the level at once; walls and kerbs do not. Guidance
// pointers (tag "Pointer") are hidden as the bus drives into them.
//
// Writes "levelUnlocked" (saved at once, so a closed game keeps the bay it earned) and
// "Count" = 8; analytics "level_complete<n>" and "level_Failed<n>" with the 0-based level.

#include <memory>
#include <string>
#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"

namespace platform {
class AudioSource;
class Material;
}  // namespace platform

class Triggering : public platform::Component {
 public:
  enum class State { Driving, Parked, Complete, Failed };

  static constexpr int kLastLevel = 29;  // 0-based: the 30th shows Win and unlocks nothing
  static constexpr int kRatingLevel = 6;

  LevelHandler* levelHandler = &LevelHandler::instance();
  platform::ObjectHandle levelPanel, Win, Lose;
  std::shared_ptr<platform::Material> ParkArea, sprite;  // the bay's floor and outline
  // 0 level complete, 1 crash, 2 parked.
  std::vector<platform::Ref<platform::AudioSource>> audio;
  platform::ObjectHandle particles;
  double parkedToComplete_s = 2;
  double completeToPanel_s = 1;

  void start() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
  void onCollisionEnter(const platform::Collision& collision) override;

  void ParkCar();

  // The bay's floor colour (its alpha the floor's opacity; the outline is drawn opaque) while
  // the bus looks for the bay and once it is parked. The colour-blind look ("ColourBlind",
  // read at start) turns red and green into vermillion and a pale sky blue that also differ in
  // lightness, and fills the parked bay almost solid.
  static platform::Color bayColour(bool parked, bool colourBlind);
  bool colourBlind = false;

  int colliderCount() const { return colliderCount_; }
  State state() const { return state_; }
  // "driving", "parked", "complete" (the panel is up) or "failed".
  std::string result() const;

  static constexpr const char* kParkCar = "ParkCar";
  static constexpr const char* kOpenPanel = "OpenLevelPanel";

 private:
  void parked();
  void openLevelPanel();
  void fail();
  void play(std::size_t i);
  void paint(const platform::Color& colour);

  int colliderCount_ = 0;
  platform::ObjectHandle other1_;
  State state_ = State::Driving;
  bool panelShown_ = false;
};
