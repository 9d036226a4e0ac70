/*
 * Turns queued device, script and replay events into the state that game code polls for one frame.
 * The event methods only append to a queue; beginFrame stamps the frame number and runs advance,
 * which drops last frame's edges and then applies held-back events, replayed events and the live
 * queue, in that order. Every queued event goes through apply, which alone decides whether it
 * takes effect now or waits in deferred_ for the next frame. Text and wheel movement bypass apply
 * and collect in pending fields, while a scripted tilt acts immediately.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/engine.h"

namespace platform {

float referenceScale(float windowWidthPx, float windowHeightPx, float referenceWidth,
                     float referenceHeight, float match) {
  // The negated comparisons also catch NaN, which a plain "<= 0" test would let through to the
  // logarithms.
  if (!(windowWidthPx > 0) || !(windowHeightPx > 0) || !(referenceWidth > 0) ||
      !(referenceHeight > 0)) {
    return 1;
  }
  match = math::clamp01(match);
  // Blending the logarithms keeps the result fair between the two axes: halving the width and
  // doubling the height at match 0.5 leaves the scale unchanged.
  float lw = std::log2(windowWidthPx / referenceWidth);
  float lh = std::log2(windowHeightPx / referenceHeight);
  // With a 2560x800 window, a 1280x800 reference and match 0.5, lw is 1 and lh is 0, so the scale
  // is 2^0.5, about 1.41.
  return std::exp2(lw + (lh - lw) * match);
}

Input::Input() = default;

std::string Input::normalizeKey(std::string_view name) {
  // SDL names letters in upper case ("A"); "a" from a script means the same key.
  std::string out(name);
  // Only one-character names are folded, so longer names such as "Escape" must match exactly. The
  // unsigned char cast matters because toupper is undefined for negative values.
  if (out.size() == 1) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

bool Input::key(std::string_view name) const {
  return held_.count(normalizeKey(name)) > 0;
}
bool Input::keyDown(std::string_view name) const {
  return down_.count(normalizeKey(name)) > 0;
}
bool Input::keyUp(std::string_view name) const {
  return up_.count(normalizeKey(name)) > 0;
}

// The result points into touches_, so don't keep it past the next event application, which may add
// or remove elements. A touch that ended this frame is still found.
const Touch* Input::touch(int id) const {
  for (const Touch& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

float Input::gamepadAxis(GamepadAxis axis) const {
  int i = static_cast<int>(axis);
  return (i >= 0 && i < static_cast<int>(GamepadAxis::Count)) ? axes_[i] : 0.0f;
}

bool Input::gamepadButton(std::string_view name) const {
  return padHeld_.count(std::string(name)) > 0;
}

bool Input::gamepadButtonDown(std::string_view name) const {
  return padDown_.count(std::string(name)) > 0;
}

void Input::record(std::string kind, std::string name, int id, Vec2 position, float value) {
  // Between endFrame and the next beginFrame a change belongs to the coming frame: after frame 41
  // has ended it is stamped 42, but during frame 41 it is stamped 41.
  const std::int64_t frame = betweenFrames_ ? lastFrame_ + 1 : lastFrame_;
  recorded_.push_back({frame, std::move(kind), std::move(name), id, position, value});
}

bool Input::knownRecordedKind(std::string_view kind) {
  for (std::string_view k : {"key down", "key up", "touch down", "touch move", "touch up", "axis",
                             "button", "text", "wheel", "tilt", "untilt"}) {
    if (k == kind) return true;
  }
  return false;
}

bool Input::setReplay(std::vector<Recorded> events) {
  // All kinds are checked before replay_ is touched, so a refused list leaves the earlier replay
  // in place.
  for (const Recorded& r : events) {
    if (!knownRecordedKind(r.kind)) return false;
  }
  replay_.assign(events.begin(), events.end());
  return true;
}

void Input::applyReplayFrame() {
  // Recorded events go ahead of anything queued: in the recorded run they were what reached
  // this frame, in this order.
  std::vector<Event> frame;
  // Only the front entry is examined, so entries must be in ascending frame order; one with a
  // later frame holds back everything behind it. Entries for frames already past are still
  // delivered.
  while (!replay_.empty() && replay_.front().frame <= lastFrame_) {
    Recorded r = std::move(replay_.front());
    replay_.pop_front();
    const std::string& k = r.kind;
    if (k == "tilt") {
      setTilt(r.value);
    } else if (k == "untilt") {
      clearTilt();
    } else if (k == "text") {
      pendingText_ += r.name;
    } else if (k == "wheel") {
      pendingWheel_ += r.position;
    } else {
      // Button can be the fallback because setReplay has already refused unknown kinds.
      EventKind kind = k == "key down"     ? EventKind::KeyDown
                       : k == "key up"     ? EventKind::KeyUp
                       : k == "touch down" ? EventKind::TouchDown
                       : k == "touch move" ? EventKind::TouchMove
                       : k == "touch up"   ? EventKind::TouchUp
                       : k == "axis"       ? EventKind::Axis
                                           : EventKind::Button;
      frame.push_back({kind, std::move(r.name), r.id, r.position, r.value});
    }
  }
  // One block insert at the front keeps the recorded order. advance calls applyQueued right after
  // this, which also picks up the pending text and wheel movement.
  queue_.insert(queue_.begin(), frame.begin(), frame.end());
}

bool Input::gamepadButtonUp(std::string_view name) const {
  return padUp_.count(std::string(name)) > 0;
}

void Input::releasePad() {
  for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i) {
    gamepadAxisEvent(static_cast<GamepadAxis>(i), 0);
  }
  // gamepadButtonEvent only queues, so padHeld_ does not change during this loop. Applying the
  // releases directly would erase from the set being walked.
  for (const std::string& name : padHeld_) gamepadButtonEvent(name, false);
}

void Input::setScreen(float widthPx, float heightPx, float pixelsPerUnit) {
  // A degenerate size keeps the previous window, while a bad scale becomes 1 so that dividing by
  // it stays defined.
  if (widthPx > 0 && heightPx > 0) windowPx_ = Vec2(widthPx, heightPx);
  pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
}

void Input::keyDownEvent(std::string_view name) {
  queue_.push_back({EventKind::KeyDown, normalizeKey(name)});
}
void Input::keyUpEvent(std::string_view name) {
  queue_.push_back({EventKind::KeyUp, normalizeKey(name)});
}
void Input::touchDownEvent(int id, Vec2 position) {
  queue_.push_back({EventKind::TouchDown, {}, id, position});
}
void Input::touchMoveEvent(int id, Vec2 position) {
  queue_.push_back({EventKind::TouchMove, {}, id, position});
}
void Input::touchUpEvent(int id) {
  queue_.push_back({EventKind::TouchUp, {}, id});
}
void Input::gamepadAxisEvent(GamepadAxis axis, float value) {
  queue_.push_back({EventKind::Axis, {}, static_cast<int>(axis), Vec2(0), value});
}
void Input::gamepadButtonEvent(std::string_view name, bool down) {
  queue_.push_back({EventKind::Button, std::string(name), 0, Vec2(0), down ? 1.0f : 0.0f});
}

void Input::beginFrame(Engine& engine) {
  // Both fields must be set before advance: replay compares entries with lastFrame_, and record
  // uses the two to stamp what it stores.
  lastFrame_ = engine.time().frameCount();
  betweenFrames_ = false;
  advance(engine.time().unscaledDeltaTime());
}

void Input::advance(float unscaledDt) {
  down_.clear();
  up_.clear();
  padDown_.clear();
  padUp_.clear();
  downSinceFrame_.clear();
  touchesBegunThisFrame_.clear();
  // Ended touches must go before the deferred events are applied. Otherwise a held-back press with
  // the same id would find the ended touch and be deferred again.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  wheel_ = Vec2(0);
  text_.clear();

  // Releases held back from the last frame go first, so they keep their place in time.
  std::vector<Event> deferred;
  // Swapping empties deferred_ first, so events held back during this frame wait for the next one
  // instead of growing the list being walked.
  deferred.swap(deferred_);
  for (const Event& e : deferred) apply(e);
  applyReplayFrame();
  applyQueued();
  updateTilt(unscaledDt);
}

void Input::applyQueued() {
  std::vector<Event> queue;
  queue.swap(queue_);
  if (recording_) {
    // Indexed by EventKind, so the order here must match the enum, and the names must be ones
    // knownRecordedKind accepts.
    static constexpr const char* kKinds[] = {"key down", "key up", "touch down", "touch move",
                                             "touch up", "axis",   "button"};
    // Recording happens before apply, so an event that gets deferred is stored once, in the frame
    // it arrived. Replay then goes through the same deferral again.
    for (const Event& e : queue) {
      record(kKinds[static_cast<int>(e.kind)], e.name, e.id, e.position, e.value);
    }
    if (!pendingText_.empty()) record("text", pendingText_);
    if (pendingWheel_ != Vec2(0)) record("wheel", {}, 0, pendingWheel_);
  }
  for (const Event& e : queue) apply(e);
  // Added rather than assigned, because applyQueued may run again within the frame; advance does
  // the clearing.
  wheel_ += pendingWheel_;
  pendingWheel_ = Vec2(0);
  text_ += pendingText_;
  pendingText_.clear();
}

void Input::apply(const Event& e) {
  switch (e.kind) {
    case EventKind::KeyDown:
      // A repeated press of a held key inserts nothing, so keyDown is not reported twice.
      if (held_.insert(e.name).second) {
        down_.insert(e.name);
        downSinceFrame_.insert(e.name);
      }
      break;
    case EventKind::KeyUp:
      if (downSinceFrame_.count(e.name)) {
        deferred_.push_back(e);
      } else if (held_.erase(e.name)) {
        up_.insert(e.name);
      }
      break;
    case EventKind::TouchDown: {
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.id == e.id; });
      if (it != touches_.end()) {
        if (it->phase == TouchPhase::Ended) {
          deferred_.push_back(e);  // lifted and pressed again within one frame
        } else {
          // A second press of a touch that is still down counts as a move, so an id never has two
          // entries in touches_.
          apply({EventKind::TouchMove, {}, e.id, e.position});
        }
        break;
      }
      Touch t;
      t.id = e.id;
      t.phase = TouchPhase::Began;
      t.position = t.startPosition = e.position;
      touches_.push_back(t);
      touchesBegunThisFrame_.insert(e.id);
      break;
    }
    case EventKind::TouchMove:
      for (Touch& t : touches_) {
        if (t.id != e.id || t.phase == TouchPhase::Ended) continue;
        // Moves add up over the frame: from x 10 to 14 and then 13 gives 4 - 1 = 3. A move for an
        // id that is not down matches nothing and is dropped.
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        // Began is kept even if the touch moves in its first frame, so that the press remains
        // visible.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      }
      break;
    case EventKind::TouchUp:
      if (touchesBegunThisFrame_.count(e.id)) {
        deferred_.push_back(e);
        break;
      }
      for (Touch& t : touches_) {
        if (t.id == e.id) t.phase = TouchPhase::Ended;
      }
      break;
    case EventKind::Axis:
      // The id doubles as the axis index, and a replayed entry may carry any number, so it is
      // checked before indexing.
      if (e.id >= 0 && e.id < static_cast<int>(GamepadAxis::Count)) {
        axes_[e.id] = math::clamp(e.value, -1, 1);
      }
      break;
    case EventKind::Button:
      if (e.value > 0) {
        if (padHeld_.insert(e.name).second) padDown_.insert(e.name);
      } else if (padDown_.count(e.name)) {
        deferred_.push_back(e);  // as with keys: a tap inside one frame still shows as a press
      } else if (padHeld_.erase(e.name)) {
        padUp_.insert(e.name);
      }
      break;
  }
}

void Input::setTilt(float sidewaysG) {
  if (!std::isfinite(sidewaysG)) sidewaysG = 0;
  if (recording_) record("tilt", {}, 0, Vec2(0), sidewaysG);
  scriptTilt_ = sidewaysG;
  // A zero time step refreshes acceleration_ for the current frame without advancing the key tilt.
  updateTilt(0);
}

void Input::updateTilt(float unscaledDt) {
  float x = 0;
  if (scriptTilt_) {
    x = *scriptTilt_;
  } else if (accelerometer_) {
    acceleration_ = *accelerometer_;
    return;
  } else {
    bool left = key(tiltKeys_.left);
    bool right = key(tiltKeys_.right);
    float target = left ? -tiltKeys_.maxG : (right ? tiltKeys_.maxG : 0.0f);
    // With the default rate of 1.5 and 0.1 s frames, a held key gives 0.15, 0.30 and then the 0.4
    // limit. If both keys are held, left wins.
    keyTilt_ = math::moveTowards(keyTilt_, target, tiltKeys_.rateG * std::max(0.0f, unscaledDt));
    x = keyTilt_;
    // The stick counts only while the key tilt is exactly 0, so a tilt still easing back takes
    // precedence.
    if (x == 0) x = gamepadAxis(GamepadAxis::LeftX) * tiltKeys_.stickMaxG;
  }
  // Upright and level the device feels 1 g down its y axis; the sideways part takes from it.
  float y = -std::sqrt(std::max(0.0f, 1.0f - x * x));
  acceleration_ = Vec3(x, y, 0);
}

}  // namespace platform
