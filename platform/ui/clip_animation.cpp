/*
 * Plays named keyframe clips on a widget and reports the events they pass. addClip sorts the keys,
 * which sampling relies on; play selects a clip and update moves its time on, runs the events
 * crossed, then writes the sampled values to the RectTransform. Listeners may call play or stop
 * from inside update, so both change generation_, and update gives up its old clip when it sees
 * that.
 */
#include "platform/ui/clip_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

float eased(Ease e, float t) {
  switch (e) {
    case Ease::InOut:
      return t * t * (3 - 2 * t);
    case Ease::Out:
      return 1 - (1 - t) * (1 - t);
    default:
      return t;
  }
}

// Needs at least one key, sorted by time; outside the keys the end values hold. Keys of 10 at 0 s
// and 30 at 2 s, sampled at 0.5 with InOut: u is 0.25, eased 0.15625, result 13.125.
template <class K, class V>
V sample(const std::vector<K>& keys, float t, Ease e) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const K& a = keys[i - 1];
    const K& b = keys[i];
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1;
    return a.value + (b.value - a.value) * eased(e, u);
  }
  return keys.back().value;
}

template <class K>
float lastTime(const std::vector<K>& keys) {
  return keys.empty() ? 0 : keys.back().time;
}

}  // namespace

float Clip::length() const {
  // A set duration wins even when keys lie beyond it.
  if (duration > 0) return duration;
  float t = std::max({lastTime(move), lastTime(scale), lastTime(fade), 0.0f});
  for (const auto& e : events) t = std::max(t, e.time);
  return t;
}

void ClipAnimation::addClip(Clip clip) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(clip.move.begin(), clip.move.end(), byTime);
  std::stable_sort(clip.scale.begin(), clip.scale.end(), byTime);
  std::stable_sort(clip.fade.begin(), clip.fade.end(), byTime);
  std::stable_sort(clip.events.begin(), clip.events.end(), byTime);
  for (auto& c : clips_) {
    if (c.name == clip.name) {
      // Replaced in place, so playing_ still points at the right entry.
      c = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

bool ClipAnimation::hasClip(const std::string& name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == name; });
}

bool ClipAnimation::play(const std::string& name, std::function<void()> onEnd) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    playing_ = static_cast<int>(i);
    ++generation_;
    time_ = 0;
    // Below 0, because update takes events strictly later than this and one at time 0 must run.
    lastEventTime_ = -1;
    onEnd_ = std::move(onEnd);
    apply(clips_[i], 0);
    return true;
  }
  log::warning("ClipAnimation on '" + gameObject().name() + "': no clip named '" + name + "'");
  return false;
}

void ClipAnimation::stop() {
  playing_ = -1;
  ++generation_;
  // The callback is dropped without being run.
  onEnd_ = nullptr;
}

std::string ClipAnimation::currentClip() const {
  return playing_ >= 0 ? clips_[playing_].name : std::string();
}

void ClipAnimation::onEnable() {
  if (!playOnEnable.empty()) play(playOnEnable);
}

void ClipAnimation::apply(const Clip& clip, float t) {
  auto* rt = gameObject().getComponent<RectTransform>();
  // Without a RectTransform the clip still keeps time and runs its events.
  if (!rt) return;
  if (!clip.move.empty()) rt->anchoredPosition = sample<Keyframe2, Vec2>(clip.move, t, clip.ease);
  if (!clip.scale.empty()) rt->scale = sample<Keyframe2, Vec2>(clip.scale, t, clip.ease);
  if (!clip.fade.empty()) rt->alpha = sample<Keyframe1, float>(clip.fade, t, clip.ease);
}

void ClipAnimation::update() {
  if (playing_ < 0) return;
  float dt = unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  if (!(dt > 0)) return;
  const int generation = generation_;
  auto interrupted = [&] { return generation_ != generation; };
  const Clip clip = clips_[playing_];  // a listener may add clips or play another one
  const float length = clip.length();
  float t = time_ + dt;

  if (clip.loop && length > 0) {
    // Events of every pass that this frame crossed, then wrap.
    while (t >= length) {
      for (const auto& e : clip.events) {
        if (e.time > lastEventTime_ && e.time <= length) {
          onClipEvent.invoke(clip.name, e.name);
          if (interrupted()) return;
        }
      }
      // With length 1, time 0.9 and dt 0.3, events after 0.9 up to 1 have run; t becomes 0.2 and
      // the loop below runs those from 0 to 0.2.
      t -= length;
      lastEventTime_ = -1;
    }
  }
  for (const auto& e : clip.events) {
    if (e.time > lastEventTime_ && e.time <= t) {
      onClipEvent.invoke(clip.name, e.name);
      if (interrupted()) return;  // an event stopped this clip or started another one
    }
  }
  lastEventTime_ = t;
  time_ = t;

  if (!clip.loop && t >= length) {
    apply(clip, length);
    time_ = length;
    // The state is cleared before the callbacks, so a listener can start the next clip without
    // this code wiping it.
    playing_ = -1;
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    onClipEnd.invoke(clip.name);
    if (onEnd) onEnd();
    return;
  }
  apply(clip, t);
}

}  // namespace platform
