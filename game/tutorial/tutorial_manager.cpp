/*
 * Turns the bus's entry into a zone trigger into one lesson step, chosen by the zone object's
 * name. A step changes the hint images at once and may start a named repeating call that keeps
 * animating one of them afterwards. Zones influence each other through the GlobalValues gates: the
 * step of a later zone sets a gate that the earlier zone's blinker reads on each tick. Unset
 * handles and short lists are passed over, so a partly wired scene still runs.
 */
#include "game/tutorial/tutorial_manager.h"

#include "game/state/zone_tags.h"
#include "game/state/global_values.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"

namespace {

void setShown(const platform::ObjectHandle& h, bool shown) {
  if (auto* o = h.get()) o->setActive(shown);
}

// The bus's colliders may sit on child objects; the tag that counts is the collider's own or
// its body's.
bool isPlayer(platform::Collider& other) {
  if (other.gameObject().compareTag(zone_tags::PlayerFollow)) return true;
  auto* body = other.attachedRigidBody();
  return body && body->gameObject().compareTag(zone_tags::PlayerFollow);
}

}  // namespace

void TutorialManager::start() {
  if (lessonsOpen()) {
    if (!tutorialsGO.empty()) setShown(tutorialsGO[0], true);
  } else {
    for (const auto& overlay : tutorialsGO) setShown(overlay, false);
  }
}

bool TutorialManager::lessonsOpen() const {
  // The comparison is strict: three open levels still give lessons, four do not. An unset
  // levelHandler counts as no lessons.
  return levelHandler && levelHandler->LevelsUnlocked < kLessonLevels;
}

void TutorialManager::onTriggerEnter(platform::Collider& other) {
  if (isPlayer(other)) enterZone();
}

void TutorialManager::enterZone() {
  if (!lessonsOpen()) return;
  const std::string& zone = gameObject().name();
  if (zone == "T1") {
    outline(0, true);
    repeat("Forward", blinkInterval_s, &TutorialManager::Forward);
    showHint(2, false);
  } else if (zone == "T2") {
    outline(0, false);
    settle(0);
    outline(1, true);
    // The blinker on UI[0] was started by another zone's component, so it is silenced through this
    // shared flag; cancelInvoke here would only reach this component's own calls.
    GlobalValues::stop1 = true;
    repeat("Break", blinkInterval_s, &TutorialManager::Break);
  } else if (zone == "T3") {
    outline(1, false);
    settle(1);
    showHint(2, true);
    outline(2, true);
    GlobalValues::stop2 = true;
    repeat("Park", blinkInterval_s, &TutorialManager::Park);
  } else if (zone == "T4") {
    showHint(3, true);
    repeat("Steer", steerInterval_s, &TutorialManager::Steer);
  } else if (zone == "T5") {
    showHint(3, false);
    showHint(4, true);
    repeat("Steer2", steerInterval_s, &TutorialManager::Steer2);
  }
}

// A second entry restarts the blinker rather than running two side by side.
void TutorialManager::repeat(const std::string& name, double interval,
                             void (TutorialManager::*step)()) {
  cancelInvoke(name);
  // With the default timings a blinker ticks 0.5 s after entry, then at 1.2 s, 1.9 s and so on.
  invokeRepeating(name, firstBlink_s, interval, [this, step] { (this->*step)(); });
}

void TutorialManager::Forward() {
  blink(0, GlobalValues::stop1);
}
void TutorialManager::Break() {
  blink(1, GlobalValues::stop2);
}
void TutorialManager::Park() {
  blink(2, GlobalValues::stop3);
}
void TutorialManager::Steer() {
  cycle(3);
}
void TutorialManager::Steer2() {
  cycle(4);
}

void TutorialManager::blink(int index, bool gate) {
  // A set gate does not cancel the repeating call; later ticks just return here and leave the
  // image alone.
  if (gate) return;
  platform::Image* image = hint(index);
  if (touchDisabled && touchDisabled()) {
    if (image) image->color = platform::Color(1, 1, 1, 0.5f);
    // Returns before check1 flips, so blinking resumes in the phase it had when touches went off.
    return;
  }
  if (image) image->color = platform::Color(1, 1, 1, check1 ? 0.5f : 0.0f);
  check1 = !check1;
}

void TutorialManager::cycle(int index) {
  // Wrapping happens on the next tick, so a rests at 4 after the last image: the ticks light 0, 1,
  // 2, 3, then 0 again.
  if (a == 4) a = 0;
  if (platform::Image* image = hint(index)) {
    const auto& children = image->transform().children();
    for (int i = 0; i < static_cast<int>(children.size()) && i < 4; ++i) {
      if (auto* child = children[i]->gameObject().getComponent<platform::Image>()) {
        child->color = i == a ? steerLit : platform::Color(1, 1, 1);
      }
    }
  }
  a += 1;
}

platform::Image* TutorialManager::hint(int index) const {
  // Only the upper bound is checked, so index must not be negative. Callers get null for a short
  // list as well as for an unset entry.
  return index < static_cast<int>(UI.size()) ? UI[index].get() : nullptr;
}

void TutorialManager::outline(int index, bool on) {
  if (platform::Image* image = hint(index)) {
    image->outlineColor = outlineColor;
    // Zero thickness is what turns the outline off; the colour is written either way.
    image->outlineThickness = on ? outlineThickness : 0;
  }
}

void TutorialManager::settle(int index) {
  // A blinker may have stopped in its invisible phase, so full opacity has to be restored here.
  if (platform::Image* image = hint(index)) image->color = platform::Color(1, 1, 1, 1);
}

void TutorialManager::showHint(int index, bool shown) {
  if (platform::Image* image = hint(index)) image->gameObject().setActive(shown);
}
