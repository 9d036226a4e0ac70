/*
 * Reaches the scene and the engine through the owner object, so owner_ must be set before these
 * accessors are used. Timed calls and sequences go to the engine's one scheduler, filed under this
 * component and started with its object's liveness cell. Enabling is the state handled here:
 * setEnabled compares the wanted flag with live_ to decide whether onEnable or onDisable is due.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
Engine& Component::engine() const {
  return owner_->scene().engine();
}
const Time& Component::time() const {
  return engine().time();
}
Random& Component::random() const {
  return engine().random();
}
LivenessCell Component::liveness() const {
  return owner_->liveness();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before awake, or in a scene that is not live, only the flag is recorded;
  // GameObject::applyLiveness reads it when the object goes live.
  if (!awakened_ || !owner_->scene().live()) return;
  if (enabled && !live_ && owner_->activeInHierarchy()) {
    // Set before the hook, so a setEnabled(false) made inside onEnable finds a live component and
    // runs onDisable.
    live_ = true;
    onEnable();
    if (!started_) owner_->scene().pendingStart(this);
  } else if (!enabled && live_) {
    // Unlike hiding the object, disabling makes no scheduler call here.
    live_ = false;
    onDisable();
  }
}

void Component::invoke(const std::string& name, double delay, std::function<void()> fn,
                       bool realTime) {
  engine().scheduler().invoke(this, liveness(), name, delay, 0, false, realTime, std::move(fn),
                              time());
}

void Component::invokeRepeating(const std::string& name, double delay, double interval,
                                std::function<void()> fn, bool realTime) {
  engine().scheduler().invoke(this, liveness(), name, delay, interval, true, realTime,
                              std::move(fn), time());
}

void Component::cancelInvoke(const std::string& name) {
  engine().scheduler().cancel(this, name);
}
void Component::cancelInvoke() {
  engine().scheduler().cancelAll(this);
}
bool Component::isInvoking(const std::string& name) const {
  return engine().scheduler().isInvoking(this, name);
}

SequenceId Component::startSequence(Sequence sequence) {
  return engine().scheduler().start(this, liveness(), std::move(sequence), time());
}
void Component::stopSequence(SequenceId id) {
  engine().scheduler().stop(id);
}
void Component::stopAllSequences() {
  engine().scheduler().stopAll(this);
}

}  // namespace platform
