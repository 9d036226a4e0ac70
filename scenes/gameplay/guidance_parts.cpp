/*
 * Builds the guidance a player follows to the next stop, on the canvas and on the road.
 * buildRouteGuidance makes the RouteGuide first, because the minimap, the read-outs and the pin
 * each keep hold of it: the guide writes the read-outs, while the map and the pin read from it.
 * The pause panel switch comes last, since it needs the finished minimap and looks up its parent
 * card by name. addBayHighlight stands apart: for one stop it builds hidden meshes below the
 * stop's object and hands them to a BayHighlight on the stop.
 */
#include "scenes/gameplay/guidance_parts.h"

#include "game/camera/world_to_screen_point.h"
#include "game/guidance/bay_highlight.h"
#include "game/guidance/minimap.h"
#include "game/guidance/route_guide.h"
#include "game/state/pref_keys.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/shapes.h"
#include "scenes/gameplay/driving_display.h"
#include "scenes/gameplay/ui_kit.h"
#include "scenes/world/layers.h"

namespace scenes::gameplay {

using namespace ui;

namespace {

// The minimap, in reference units of the 1280 x 800 screen: under the crash and fuel strip,
// clear of the pedals and the steering controls.
constexpr Vec2 kMapAt{24, 104};
constexpr Vec2 kMapSize{240, 240};
constexpr float kMapRadius = 6;
constexpr float kMapMetresAcross = 300;  // 150 m to either side of the bus
constexpr Vec2 kBusOnMap{120, 150};
constexpr Color kMapGround = Color::rgba8(30, 44, 38, 245);

// The pin over the next stop: its size on screen and how high over the bay it floats.
constexpr Vec2 kMarkerSize{96, 58};
// Added to the stop's position in stopMarker. The bay's sign is placed at 3.2 m, so the pin points
// 1.3 m above it.
constexpr float kMarkerHeight_m = 4.5f;
constexpr Color kMarkerText = Color::rgba8(16, 32, 22);

// Bay highlight (metres): the glow's colour and its parts.
constexpr platform::Vec4 kBayGlow{0.25f, 1.0f, 0.45f, 1};
// Lifts the fill and edges off the stop's own ground height, where they would flicker against a
// surface in the same plane.
constexpr float kBayLift_m = 0.05f;
constexpr float kBayEdge_m = 0.22f;
constexpr float kPostHeight_m = 3.2f;

// Puts the map on a panel of its own. The object name "Minimap" matters: buildRouteGuidance finds
// the panel by it to attach the pause switch.
void minimap(GameObject& canvas, const std::shared_ptr<const ::world::RoadNetwork>& net,
             RouteGuide& guide) {
  auto* frame = panel(canvas, "Minimap", kTopLeft, kMapAt, kMapSize, kMapGround, kMapRadius);
  frame->outlineColor = Color(1, 1, 1, 0.25f);
  frame->outlineThickness = 2;
  // The map is for looking at, so touches on it go through to whatever lies beneath.
  frame->raycastTarget = false;
  GameObject& o = frame->gameObject();
  o.addComponent<platform::Shapes>();
  auto* map = o.addComponent<Minimap>();
  map->network = net;
  map->guide = &guide;
  map->mapSize = kMapSize;
  map->busPoint = kBusOnMap;
  // 240 units / 300 m = 0.8 units per metre. The bus sits 120 units from either side, which is 120
  // / 0.8 = 150 m of road left and right.
  map->unitsPerMetre = kMapSize.x / kMapMetresAcross;
}

// Makes the two text panels and gives the guide both the text and the panel of each, so it can
// write the words and show or hide the whole box.
void readouts(GameObject& canvas, RouteGuide& guide) {
  // Placed from the map's own constants, 104 + 240 + 8 = 352 units down, so it follows when the
  // map is moved or resized.
  auto* distance = panel(canvas, "StopDistance", kTopLeft, {kMapAt.x, kMapAt.y + kMapSize.y + 8},
                         {240, 44}, kControl, 14);
  distance->raycastTarget = false;
  guide.stopDistanceText = text(distance->gameObject(), "StopDistanceText", "", 24, kCentre, {0, 0},
                                {240, 44}, platform::TextAlign::Center, true, kGo);
  guide.stopDistancePanel = distance->gameObject().handle();
  // Hidden with an empty text until the guide has a distance to show.
  distance->gameObject().setActive(false);

  auto* cue = panel(canvas, "TurnCue", kTop, {0, 214}, {420, 56}, kControl, 18);
  cue->raycastTarget = false;
  guide.turnCueText = text(cue->gameObject(), "TurnCueText", "", 30, kCentre, {0, 0}, {420, 56},
                           platform::TextAlign::Center, true, kAmber);
  guide.turnCuePanel = cue->gameObject().handle();
  GameObject* icon = platform::makeGroup(cue->gameObject(), "TurnCueIcon");
  platform::layoutOf(*icon).place(kLeft, {14, 0}, {44, 44});
  guide.turnCueIcon = icon->addComponent<platform::Shapes>();
  // Must equal the 44 x 44 layout given to the icon above, as the guide is told the size
  // separately.
  guide.iconSize = 44;
  cue->gameObject().setActive(false);
}

// A pin over the next stop, above its bay, as the main camera sees it.
void stopMarker(GameObject& canvas, RouteGuide& guide) {
  GameObject* marker = platform::makeGroup(canvas, "StopMarker");
  platform::RectTransform& rect = platform::layoutOf(*marker);
  // Offsets here grow downwards, so y = 1 is the bottom edge: the tip of the stem, not the middle
  // of the pin, sits on the projected point. The height of 58 is 44 for the pin and 14 for the
  // stem.
  rect.pivot = {0.5f, 1};
  rect.size = kMarkerSize;
  auto* pin =
      panel(*marker, "StopMarkerPin", kTop, {0, 0}, {kMarkerSize.x, kMarkerSize.y - 14}, kGo, 16);
  pin->raycastTarget = false;
  text(pin->gameObject(), "StopMarkerText", "STOP", 22, kCentre, {0, 0},
       {kMarkerSize.x, kMarkerSize.y - 14}, platform::TextAlign::Center, true, kMarkerText);
  // A child of the pin, so hiding the pin hides the stem with it.
  auto* stem = panel(pin->gameObject(), "StopMarkerStem", kBottom, {0, 14}, {6, 14}, kGo, 2);
  stem->raycastTarget = false;
  auto* follow = marker->addComponent<WorldToScreenPoint>();
  // The component sits on the marker while its body is the child pin, so switching the pin off
  // does not switch off the component that has to bring it back.
  follow->body = pin->gameObject().handle();
  // The pin is the stop seen through the windscreen: a building in front of it hides it.
  follow->occluders = layers::bit(layers::kBuildings);
  // The function outlives this call, so it holds a Ref and checks it. With no guide or no next
  // stop it returns nullopt, meaning there is no point to mark.
  platform::Ref<RouteGuide> ref = &guide;
  follow->point = [ref]() -> std::optional<platform::Vec3> {
    const RouteGuide* g = ref.get();
    if (!g || !g->hasStop()) return std::nullopt;
    return g->stopPosition() + platform::Vec3(0, kMarkerHeight_m, 0);
  };
}

// The in-level switch, on the pause panel under the steering sensitivity.
void pauseToggle(platform::Scene& scene, Minimap& map) {
  // The card is made by the pause panel in result_panels.cpp, which names it "PausePanel" +
  // "Card". Those panels must therefore be built before the guidance; otherwise the switch is left
  // out without an error.
  GameObject* card = scene.findAny("PausePanelCard");
  if (!card) return;
  const bool on = getPref(pref::kMinimap) != 0;
  platform::Toggle* t = platform::makeToggle(*card, "MinimapToggle", "SHOW MINIMAP", on);
  // The sensitivity slider on the same card runs from 246 to 276, which leaves 16 units above this
  // switch.
  platform::layoutOf(*t).place(kTop, {-120, 292}, {40, 40});
  platform::Ref<Minimap> ref = &map;
  t->onValueChanged.addListener([ref](bool v) {
    if (Minimap* m = ref.get()) m->setShown(v);
  });
}

// Makes one piece of a highlight. Each call creates its own material, so changing the alpha of one
// piece leaves the others as they are.
platform::GameObject* part(platform::Scene& scene, platform::GameObject& parent, const char* name,
                           std::shared_ptr<platform::Mesh> mesh, const platform::Vec4& colour,
                           float alpha, platform::Vec3 at) {
  platform::GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setLocalPosition(at);
  auto material = platform::Material::makeUnlit(colour, std::string("bay ") + name);
  material->setAlpha(alpha);
  // Without fog the glow keeps its colour when seen from far down the road.
  material->receivesFog = false;
  o->addComponent<platform::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

}  // namespace

void buildRouteGuidance(platform::Scene& scene, std::shared_ptr<const ::world::RoadNetwork> net,
                        const DrivingDisplay& display) {
  auto* guide = scene.createObject("RouteGuide")->addComponent<RouteGuide>();
  guide->network = net;
  // Without a canvas the guide still exists and knows the network, but has no widgets to write to.
  if (!display.canvas) return;
  minimap(*display.canvas, net, *guide);
  readouts(*display.canvas, *guide);
  stopMarker(*display.canvas, *guide);
  if (GameObject* map = scene.findAny("Minimap")) {
    if (auto* m = map->getComponent<Minimap>()) pauseToggle(scene, *m);
  }
}

// Expects the stop's origin at the middle of the bay with local z along it. A bay 3 m wide and 12
// m long gets its side edges at x = -1.5 and 1.5 and its end edges at z = -6 and 6.
void addBayHighlight(platform::Scene& scene, platform::GameObject& stop, const ::world::Bay& bay) {
  namespace meshes = platform::meshes;
  platform::GameObject* root = scene.createObject("BayHighlight", &stop.transform());
  const float w = bay.width_m, l = bay.length_m;
  platform::GameObject* fill =
      part(scene, *root, "Fill", meshes::plane(w, l), kBayGlow, 0.3f, {0, kBayLift_m, 0});
  const platform::Vec3 sideSize{kBayEdge_m, 0.04f, l}, endSize{w, 0.04f, kBayEdge_m};
  part(scene, *root, "EdgeLeft", meshes::box(sideSize), kBayGlow, 0.9f, {-w / 2, kBayLift_m, 0});
  part(scene, *root, "EdgeRight", meshes::box(sideSize), kBayGlow, 0.9f, {w / 2, kBayLift_m, 0});
  part(scene, *root, "EdgeFront", meshes::box(endSize), kBayGlow, 0.9f, {0, kBayLift_m, l / 2});
  part(scene, *root, "EdgeBack", meshes::box(endSize), kBayGlow, 0.9f, {0, kBayLift_m, -l / 2});
  // A marker post at the bay's front corner on the pavement side, topped with a sign.
  part(scene, *root, "Post", meshes::cylinder(0.08f, kPostHeight_m), {0.9f, 0.9f, 0.9f, 1}, 1,
       {w / 2 + 0.5f, kPostHeight_m / 2, l / 2 - 1});
  // The pavement is on the +x side: post and sign stand 0.5 m outside the bay and 1 m back from
  // its front end.
  part(scene, *root, "Sign", meshes::box({0.08f, 0.7f, 0.9f}), kBayGlow, 1,
       {w / 2 + 0.5f, kPostHeight_m, l / 2 - 1});
  // Dark from the start; the BayHighlight below switches this root. It is a component of the stop
  // rather than of the root, so it stays active while the root is hidden.
  root->setActive(false);

  auto* h = stop.addComponent<BayHighlight>();
  h->highlight = root->handle();
  h->fill = fill->getComponent<platform::MeshRenderer>();
}

}  // namespace scenes::gameplay
