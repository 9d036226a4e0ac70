#include "screen_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/guidance/minimap.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace e2e_player {

using platform::Vec2;

namespace {

constexpr float kRad2Deg = 57.2957795f;

platform::GameObject* shownWidget(platform::UiSystem& ui, const char* name) {
  platform::GameObject* o = ui.findWidget(name);
  return o && o->activeInHierarchy() ? o : nullptr;
}

std::string shownText(platform::UiSystem& ui, const char* name) {
  platform::GameObject* o = shownWidget(ui, name);
  const auto* t = o ? o->getComponent<platform::Text>() : nullptr;
  return t ? t->text : std::string();
}

// The first number in a text ("STOP 240 m" -> 240), if any.
std::optional<float> numberIn(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') return std::stof(s.substr(i));
  }
  return std::nullopt;
}

float smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The point `distance` along a polyline from its start (extended past its end along the last
// piece).
Vec2 pointAlong(const std::vector<Vec2>& line, float distance) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const float piece = glm::length(line[i + 1] - line[i]);
    if (distance <= piece || i + 2 == line.size()) {
      const Vec2 dir = piece > 0 ? (line[i + 1] - line[i]) / piece : Vec2(0, -1);
      return line[i] + dir * distance;
    }
    distance -= piece;
  }
  return line.empty() ? Vec2(0) : line.back();
}

}  // namespace

Screen readScreen(platform::Engine& engine) {
  Screen s;
  auto* ui = engine.module<platform::UiSystem>();
  if (!ui) return s;
  ui->layout();
  s.driving = shownWidget(*ui, "SpeedValue") != nullptr;
  if (!s.driving) return s;
  if (auto v = numberIn(shownText(*ui, "SpeedValue"))) s.speedKmh = static_cast<int>(*v);
  s.turnCue = shownText(*ui, "TurnCueText");
  s.stopDistance_m = numberIn(shownText(*ui, "StopDistanceText"));
  if (platform::GameObject* o = shownWidget(*ui, "Minimap")) {
    if (const auto* map = o->getComponent<Minimap>()) {
      s.route = map->drawnRoute();
      s.stopMark = map->drawnStop();
      s.busMark = map->busPoint;
      s.cars.assign(map->drawnCars().begin(), map->drawnCars().end());
    }
  }
  return s;
}

ScreenPlayer::ScreenPlayer(platform::Engine& engine, PlayerTuning tuning)
    : engine_(engine), t_(tuning) {}

void ScreenPlayer::key(const char* name, bool down) {
  bool* state = nullptr;
  const std::string k = name;
  if (k == "Up") state = &up_;
  if (k == "Down") state = &down_;
  if (k == "Left") state = &left_;
  if (k == "Right") state = &right_;
  if (!state || *state == down) return;
  *state = down;
  auto* input = engine_.module<platform::Input>();
  if (!input) return;
  down ? input->scriptKeyDown(name) : input->scriptKeyUp(name);
}

void ScreenPlayer::releaseAll() {
  for (const char* k : {"Up", "Down", "Left", "Right"}) key(k, false);
}

std::optional<Vec2> ScreenPlayer::aimPoint(const Screen& s, float lookAhead) const {
  if (s.route.size() < 2) return std::nullopt;
  Vec2 aim = pointAlong(s.route, lookAhead);
  // Near the stop, pull over onto the bay's own line: through the stop's mark, along the way
  // the route runs at its end, eased in so the bus swings across rather than cuts in.
  if (s.stopDistance_m && s.stopMark && *s.stopDistance_m < t_.swingIn_m) {
    const Vec2 a = s.route[s.route.size() - 2], b = s.route.back();
    const float len = glm::length(b - a);
    if (len > 0) {
      const Vec2 dir = (b - a) / len;
      const Vec2 onBay = *s.stopMark + dir * glm::dot(aim - *s.stopMark, dir);
      const float settle_m = 10;
      const float k = smoothstep((t_.swingIn_m - *s.stopDistance_m) / (t_.swingIn_m - settle_m));
      aim = aim + (onBay - aim) * k;
    }
  }
  return aim;
}

float ScreenPlayer::steerTarget(const Screen& s) const {
  const float kmh = static_cast<float>(s.speedKmh.value_or(0));
  const float lookAhead_m = std::clamp(t_.lookAheadMin_m + t_.lookAheadPer_kmh * kmh,
                                       t_.lookAheadMin_m, t_.lookAheadMax_m);
  auto aim = aimPoint(s, lookAhead_m * t_.mapUnitsPerMetre);
  if (!aim) return 0;
  const float x = (aim->x - s.busMark.x) / t_.mapUnitsPerMetre;  // metres to the right
  const float y = (s.busMark.y - aim->y) / t_.mapUnitsPerMetre;  // metres ahead
  const float d2 = x * x + y * y;
  if (d2 < 1) return 0;
  const float curvature = 2 * x / d2;
  const float wheelDeg = std::atan(t_.wheelbase_m * curvature) * kRad2Deg;
  return std::clamp(wheelDeg / t_.maxSteerDeg, -1.0f, 1.0f);
}

std::optional<float> ScreenPlayer::clearanceAhead(const Screen& s) const {
  if (s.route.size() < 2) return std::nullopt;
  const float k = t_.mapUnitsPerMetre;
  std::optional<float> nearest;
  for (const auto& car : s.cars) {
    for (const Vec2& corner : car) {
      // Where along the route line the corner lies, and how far to the side of it.
      float walked = 0;
      for (std::size_t i = 0; i + 1 < s.route.size(); ++i) {
        const Vec2 a = s.route[i], b = s.route[i + 1];
        const float len = glm::length(b - a);
        if (len <= 0) continue;
        const Vec2 dir = (b - a) / len;
        const float along = std::clamp(glm::dot(corner - a, dir), 0.0f, len);
        const float side = glm::length(corner - (a + dir * along)) / k;
        const float at_m = (walked + along) / k;
        walked += len;
        if (side > t_.pathHalfWidth_m || at_m > t_.trafficLook_m) continue;
        const float clear = at_m - t_.busHalfLength_m;
        if (clear < -1.0f) continue;  // beside or behind the bus's front
        if (!nearest || clear < *nearest) nearest = clear;
      }
    }
  }
  return nearest;
}

float ScreenPlayer::trafficCap(const Screen& s, float dt) {
  const auto clear = clearanceAhead(s);
  const float v = static_cast<float>(s.speedKmh.value_or(0)) / 3.6f;
  if (!clear) {
    lastClearance_.reset();
    closing_ = 0;
    waited_s_ = 0;
    return 1e9f;
  }
  // How fast the car ahead goes: the bus's pace less how quickly the gap closes.
  if (lastClearance_ && std::fabs(*clear - *lastClearance_) < 3 && dt > 0) {
    closing_ += ((*lastClearance_ - *clear) / dt - closing_) * std::min(1.0f, dt * 4);
  } else {
    closing_ = v;  // a car seen for the first time: take it as standing
  }
  lastClearance_ = clear;
  const float carSpeed = std::max(0.0f, v - closing_) * 0.8f;
  const float room = std::max(0.0f, *clear - t_.gap_m);
  float cap = carSpeed + std::sqrt(2 * t_.planDecel * room);
  if (room <= 0) cap = 0;
  // Held behind a car that does not move: it is waiting for the bus.
  if (cap < 0.5f && v < 0.5f) {
    waited_s_ += dt;
  } else {
    waited_s_ = 0;
  }
  if (waited_s_ > t_.waitBeforeCreep_s) {
    creepLeft_s_ = t_.creepFor_s;
    waited_s_ = 0;
  }
  if (creepLeft_s_ > 0) {
    creepLeft_s_ -= dt;
    cap = std::max(cap, t_.creepKmh / 3.6f);
  }
  return cap;
}

float ScreenPlayer::speedTarget(const Screen& s) const {
  if (s.route.size() < 2) return 0;  // no route shown: wait for one
  float v = t_.cruiseKmh / 3.6f;
  auto capBy = [&](float endKmh, float distance_m, float decel) {
    const float ve = endKmh / 3.6f;
    const float d = std::max(0.0f, distance_m);
    v = std::min(v, std::sqrt(ve * ve + 2 * decel * d));
  };
  if (s.turnCue.rfind("turn ", 0) == 0) {
    const float d = numberIn(s.turnCue).value_or(0);
    capBy(t_.turnKmh, d, t_.planDecel);
  }
  if (s.stopDistance_m) capBy(0, *s.stopDistance_m - t_.stopAt_m, t_.stopDecel);
  // A sharp aim (a bend the map shows, or the bus off its line) takes it slowly.
  const float steer = std::fabs(steerTarget(s));
  if (steer > 0.35f) v = std::min(v, t_.turnKmh / 3.6f);
  return v * 3.6f;
}

void ScreenPlayer::step(float dt) {
  screen_ = readScreen(engine_);
  if (!screen_.driving) {
    releaseAll();
    steerEstimate_ = 0;
    wanted_ = 0;
    return;
  }
  // Steering: hold the arrow towards the aim until the wheels feel far enough over, then let
  // go (they come back by themselves).
  const float want = steerTarget(screen_);
  constexpr float kSlack = 0.04f;
  bool l = false, r = false;
  if (want > kSlack && steerEstimate_ < want) r = true;
  if (want < -kSlack && steerEstimate_ > want) l = true;
  key("Right", r);
  key("Left", l);
  if (r) {
    steerEstimate_ = std::min(1.0f, steerEstimate_ + t_.steerUpPerSecond * dt);
  } else if (l) {
    steerEstimate_ = std::max(-1.0f, steerEstimate_ - t_.steerUpPerSecond * dt);
  } else {
    const float back = t_.steerBackPerSecond * dt;
    steerEstimate_ = std::fabs(steerEstimate_) <= back
                         ? 0.0f
                         : steerEstimate_ - std::copysign(back, steerEstimate_);
  }

  // Pedals.
  wanted_ = std::min(speedTarget(screen_), trafficCap(screen_, dt) * 3.6f);
  const float kmh = static_cast<float>(screen_.speedKmh.value_or(0));
  const bool stopNow = wanted_ < 1.0f;
  key("Up", !stopNow && kmh < wanted_ - 1.0f);
  key("Down", stopNow || kmh > wanted_ + 3.0f);
}

}  // namespace e2e_player
