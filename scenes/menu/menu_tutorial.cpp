// The beginner's way through the menu: pulsing rings on PLAY, the Parking card, bay 1 and
// Route 1, a caption towards the Parking card, and a dark overlay on the parking grid that
// leaves only bay 1 lit. TutorialUI shows and hides them; TutBlackScreen hides the top bar
// under the overlay.
#include <vector>

#include "game/tutorial/tut_black_screen.h"
#include "game/tutorial/tutorial_ui.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"

namespace scenes::menu {

using namespace kit;
using platform::TextAlign;

namespace {

constexpr float kRingMargin = 6;  // reference units around the pointed-at widget
constexpr float kRingThickness = 5;
constexpr float kPulse_s = 1.1f;  // one grow-and-settle of a ring
constexpr float kPulseScale = 1.05f;
constexpr Color kVeil = Color::rgba8(0, 0, 0, 170);
constexpr float kHoleMargin = 10;  // the lit window around bay 1, wider than its ring
constexpr Vec2 kReference{1280, 800};

// A ring drawn over a widget (as its child, so it follows the widget's screen) that grows and
// fades a little, over and over, in real time so a paused menu still points.
GameObject* pointerRing(GameObject& target, const std::string& name) {
  auto* ring = platform::makeImage(target, name, Color(0, 0, 0, 0));
  platform::layoutOf(*ring).stretch(-kRingMargin, -kRingMargin, -kRingMargin, -kRingMargin);
  float radius = platform::theme::kButtonRadius;
  if (auto* face = target.getComponent<platform::Image>()) radius = face->cornerRadius;
  ring->cornerRadius = radius + kRingMargin;
  ring->outlineColor = kAmber;
  ring->outlineThickness = kRingThickness;
  ring->raycastTarget = false;
  auto* anim = ring->gameObject().addComponent<platform::ClipAnimation>();
  platform::Clip pulse;
  pulse.name = "Pulse";
  pulse.loop = true;
  pulse.ease = platform::Ease::InOut;
  pulse.scale = {{0, {1, 1}}, {kPulse_s * 0.5f, {kPulseScale, kPulseScale}}, {kPulse_s, {1, 1}}};
  pulse.fade = {{0, 1}, {kPulse_s * 0.5f, 0.45f}, {kPulse_s, 1}};
  anim->addClip(pulse);
  anim->playOnEnable = "Pulse";
  anim->unscaledTime = true;
  return &ring->gameObject();
}

// The rect of `widget` relative to the centre of `layer`, a full-screen layer of the canvas.
// Every step between them must be laid out against the centre (as the menu's sheets are), so
// the answer holds on any screen width.
platform::Rect rectFromCentre(GameObject& layer, GameObject& widget) {
  std::vector<platform::RectTransform*> chain;
  for (platform::Transform* t = &widget.transform(); t && &t->gameObject() != &layer;
       t = t->parent()) {
    if (auto* rt = t->gameObject().getComponent<platform::RectTransform>()) chain.push_back(rt);
  }
  platform::Rect r{0, 0, kReference.x, kReference.y};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->localRect(r);
  r.x -= kReference.x * 0.5f;
  r.y -= kReference.y * 0.5f;
  return r;
}

void veilPiece(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
               Vec2 pivot, Vec2 size, Vec2 position) {
  auto* piece = platform::makeImage(parent, name, kVeil);
  auto& rt = platform::layoutOf(*piece);
  rt.anchors(anchorMin, anchorMax);
  rt.pivot = pivot;
  rt.size = size;
  rt.anchoredPosition = position;
  // The overlay dims; it does not stop the player leaving or playing.
  piece->raycastTarget = false;
}

// A full-screen dark veil with a window at `hole` (relative to the screen's centre).
void spotlightVeil(GameObject& overlay, const platform::Rect& hole) {
  const float x0 = hole.x, y0 = hole.y, x1 = hole.x + hole.width, y1 = hole.y + hole.height;
  const float midX = (x0 + x1) * 0.5f;
  veilPiece(overlay, "VeilLeft", {0, 0}, {0.5f, 1}, {0, 0.5f}, {x0, 0}, {0, 0});
  veilPiece(overlay, "VeilRight", {0.5f, 0}, {1, 1}, {1, 0.5f}, {-x1, 0}, {0, 0});
  veilPiece(overlay, "VeilTop", {0.5f, 0}, {0.5f, 0.5f}, {0.5f, 0}, {x1 - x0, y0}, {midX, 0});
  veilPiece(overlay, "VeilBottom", {0.5f, 0.5f}, {0.5f, 1}, {0.5f, 1}, {x1 - x0, -y1}, {midX, 0});
}

// A widget another part of the menu built; a menu without it just has no pointer there.
GameObject* widget(MenuBuild& m, const char* name) {
  return m.scene->findAny(name);
}

}  // namespace

void buildMenuTutorial(MenuBuild& m) {
  std::vector<platform::ObjectHandle> pointers(TutorialUI::kPointers);
  if (GameObject* play = widget(m, "PlayButton")) {
    pointers[0] = pointerRing(*play, "PlayPointer")->handle();
  }
  GameObject* card = widget(m, "ParkingMode");
  if (card) pointers[1] = pointerRing(*card, "ParkingModePointer")->handle();
  if (GameObject* route = widget(m, "Route1")) {
    pointers[2] = pointerRing(*route, "Route1Pointer")->handle();
  }
  GameObject* bay = widget(m, "Parking1");
  if (bay) pointers[3] = pointerRing(*bay, "Parking1Pointer")->handle();

  if (GameObject* layer = m.parkingPanel.get(); layer && bay) {
    GameObject* overlay = platform::makeGroup(*layer, "ParkingTutOverlay");
    platform::Rect hole = rectFromCentre(*layer, *bay);
    hole = {hole.x - kHoleMargin, hole.y - kHoleMargin, hole.width + 2 * kHoleMargin,
            hole.height + 2 * kHoleMargin};
    spotlightVeil(*overlay, hole);
    auto* note =
        panel(*overlay, "ParkingTutNote", kCentre,
              {hole.x + hole.width + 190, hole.y + hole.height * 0.5f}, {340, 96}, kAmber, 18);
    note->raycastTarget = false;
    text(note->gameObject(), "ParkingTutTitle", "Your first lesson", 24, kTop, {0, 12}, {320, 32},
         TextAlign::Center, true, kDarkText);
    text(note->gameObject(), "ParkingTutLine", "< Tap bay 1 to learn the controls", 19, kTop,
         {0, 52}, {320, 28}, TextAlign::Center, false, kDarkText);
    overlay->addComponent<TutBlackScreen>();
    pointers[4] = overlay->handle();
  }

  if (card) {
    // Under the Parking card of the mode screen.
    GameObject* modes =
        card->transform().parent() ? &card->transform().parent()->gameObject() : nullptr;
    if (modes) {
      auto* caption = panel(*modes, "ParkingTutCaption", kTop, {460, 712}, {300, 58}, kAmber, 18);
      caption->raycastTarget = false;
      text(caption->gameObject(), "ParkingTutCaptionText", "New here? Start with Parking", 19,
           kCentre, {0, 0}, {290, 44}, TextAlign::Center, true, kDarkText);
      pointers[5] = caption->gameObject().handle();
    }
  }

  auto* object = m.scene->createObject("MenuTutorial");
  auto* tutorial = object->addComponent<TutorialUI>();
  tutorial->arrowObject = pointers;
}

}  // namespace scenes::menu
