/*
 * Creates the challenge controller's panel and the road rule components, then hands each component
 * the data, lamps, texts and panels it works with. The city and the driving display have to exist
 * first, because the lamps are looked up in the scene and the panels hang on the display's canvas.
 * Without a canvas the components still get their data, but no text or panel.
 */
#include "scenes/gameplay/challenge_parts.h"

#include "game/modes/challenge_mode_controller.h"
#include "game/rules/road_rules.h"
#include "game/rules/rule_breaks.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/gameplay/ui_kit.h"

namespace scenes::gameplay {

using namespace ui;

namespace {

// A read-out frame: a caption and, on its first child, the value.
GameObject& readout(GameObject& parent, const std::string& name, const std::string& caption,
                    Vec2 at) {
  auto* frame = panel(parent, name, kTopLeft, at, {200, 44}, Color(0, 0, 0, 0), 0);
  // Created before the caption because the frame's first child has to be the value. The frame's
  // own colour has zero alpha, so only the two texts are seen.
  text(frame->gameObject(), name + "Value", "", 30, kTopLeft, {0, 0}, {120, 44},
       platform::TextAlign::Left, true, kAmber);
  text(frame->gameObject(), name + "Caption", caption, 14, kTopLeft, {118, 16}, {90, 20},
       platform::TextAlign::Left, true, kTextDim);
  frame->gameObject().setActive(false);
  return frame->gameObject();
}

}  // namespace

void buildChallengeParts(platform::Scene& scene, GameObject& controllerSlot,
                         const DrivingDisplay& display, const std::filesystem::path& assets) {
  (void)scene;
  auto* c = controllerSlot.addComponent<ChallengeModeController>();
  c->Missions = loadChallenges(assets / "challenges.json");
  c->trafficDensity = 3;
  c->standing_kmh = 0.5f;
  if (!display.canvas) return;

  auto* p = panel(*display.canvas, "ChallengePanel", kTop, {0, 104}, {600, 96}, kControl, 16);
  GameObject& box = p->gameObject();
  c->objectiveText = text(box, "ChallengeObjective", "", 18, kTopLeft, {20, 8}, {560, 26},
                          platform::TextAlign::Left, true);
  c->timerText = readout(box, "ChallengeClock", "DRIVEN", {20, 40}).handle();
  // Same place as the clock: both frames start hidden, and showing them together would print one
  // figure over the other.
  c->distanceText = readout(box, "ChallengeDistance", "COVERED", {20, 40}).handle();
  c->conditionText = text(box, "ChallengeCondition", "", 20, kTopLeft, {250, 48}, {330, 32},
                          platform::TextAlign::Right, false, kTextDim);
  box.setActive(false);
  c->ChallengePanel = box.handle();
}

void buildRoadRules(platform::Scene& scene, std::shared_ptr<const ::world::RoadNetwork> net,
                    const world::CityObjects& city, const DrivingDisplay& display) {
  auto* rr = scene.createObject("RoadRules")->addComponent<rules::RoadRules>();
  rr->network = net;
  rr->timing = rules::SignalTiming{};  // 9 s green, 4 s amber, 1 s all red, 7 s offsets
  if (city.materials) {
    rr->redOn = city.materials->signalRed;
    rr->amberOn = city.materials->signalAmber;
    rr->greenOn = city.materials->signalGreen;
    rr->lampOff = city.materials->signalOff;
  }
  // The poles stand in the order the furniture placed them: junction by junction, arm by arm.
  if (GameObject* lights = scene.find("Traffic Lights")) {
    const auto& poles = lights->transform().children();
    // One cursor runs through the poles of the whole city and is not reset per junction: if the
    // first two signalled junctions have 4 and 3 arms, they take poles 0 to 3 and 4 to 6.
    // Junctions without signals take none, so the test below has to agree with the placing of the
    // poles, or later poles would get the wrong junction.
    std::size_t next = 0;
    for (const ::world::Junction& j : net->junctions()) {
      if (!rules::signalled(j)) continue;
      for (const ::world::JunctionArm& a : j.arms) {
        // Leaves only this junction's loop; later junctions stop at the same test, so arms beyond
        // the last pole get no record.
        if (next >= poles.size()) break;
        const platform::Transform* pole = poles[next++];
        rules::RoadRules::Pole entry;
        entry.junction = j.id;
        entry.group = rules::signalGroup(a.headingDeg);
        // Children 0, 1 and 2 are read as red, amber and green. A pole with fewer still gets its
        // record, with junction and group but no renderers set.
        if (pole->childCount() >= 3) {
          entry.red = pole->child(0)->gameObject().getComponent<platform::MeshRenderer>();
          entry.amber = pole->child(1)->gameObject().getComponent<platform::MeshRenderer>();
          entry.green = pole->child(2)->gameObject().getComponent<platform::MeshRenderer>();
        }
        rr->poles.push_back(entry);
      }
    }
  }

  auto* rb = scene.createObject("RuleBreaks")->addComponent<rules::RuleBreaks>();
  rb->network = net;
  rb->tuning = rules::RuleTuning{};  // 2 s wrong side, 10 km/h over for 3 s, 5 s cool-down
  rb->notice_s = 2.5f;
  if (!display.canvas) return;
  auto* n = panel(*display.canvas, "RuleBreakNotice", kTop, {0, 212}, {380, 52},
                  kStop.withAlpha(0.92f), 18);
  rb->noticeText = text(n->gameObject(), "RuleBreakText", "", 26, kCentre, {0, 0}, {380, 52},
                        platform::TextAlign::Center, true);
  n->gameObject().setActive(false);
  rb->noticePanel = n->gameObject().handle();
}

}  // namespace scenes::gameplay
