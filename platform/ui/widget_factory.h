#pragma once
// Builders for widget objects in the common look (theme.h). Each makes a child object of parent
// (or a root canvas object) with a RectTransform and the widget's components, and returns the
// main component; position it through layoutOf(). Scene builders use these; nothing here keeps
// state.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_animation.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle.h"

namespace platform {

// The RectTransform of a widget's object (added if it has none).
RectTransform& layoutOf(GameObject& object);
RectTransform& layoutOf(Component& widget);

Canvas* makeCanvas(Scene& scene, std::string name, int sortOrder = 0);
// A bare container that stretches over its parent.
GameObject* makeGroup(GameObject& parent, std::string name);
Panel* makePanel(GameObject& parent, std::string name, Color color = theme::kPanel,
                 float radius = theme::kPanelRadius);
Image* makeImage(GameObject& parent, std::string name, Color color = Color(1, 1, 1),
                 std::uint64_t texture = 0);
Text* makeText(GameObject& parent, std::string name, std::string text,
               float size = theme::kBodySize, TextAlign align = TextAlign::Center);
// A rounded button with its centred label in a child object named "Label".
Button* makeButton(GameObject& parent, std::string name, std::string label,
                   Color color = theme::kButton);
Slider* makeSlider(GameObject& parent, std::string name, float minValue = 0, float maxValue = 1,
                   float value = 0);
// A check box with its label to the right (an object named "Label" below it).
Toggle* makeToggle(GameObject& parent, std::string name, std::string label, bool isOn = false);
InputField* makeInputField(GameObject& parent, std::string name, std::string placeholder);
SteeringWheel* makeSteeringWheel(GameObject& parent, std::string name);

// Anchors (x, y) of a parent's rect, y down: the points a placed widget is pinned to.
namespace anchor {
inline constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0};
inline constexpr Vec2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr Vec2 kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};
}  // namespace anchor

// Placed widgets, for builders that lay a screen out by hand: each is made as above and pinned
// in the same call, its pivot on the parent's anchor point and moved from it by position
// (RectTransform::place). A screen's own kit picks its colours and passes them in.
namespace placed {

// How a placed button looks: rounded corners, a faint white outline, a bold label.
struct ButtonLook {
  float radius = theme::kButtonRadius;
  float outlineAlpha = 0.18f;
  float fontSize = theme::kButtonTextSize;
};

Button* button(GameObject& parent, std::string name, std::string label, Color color, Vec2 anchor,
               Vec2 position, Vec2 size, const ButtonLook& look = {});
// One line of text in a box: it does not wrap, however long it grows.
Text* text(GameObject& parent, std::string name, std::string value, float size, Vec2 anchor,
           Vec2 position, Vec2 box, TextAlign align = TextAlign::Center, bool bold = false,
           Color color = theme::kText);
Panel* panel(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
             Color color = theme::kPanel, float radius = theme::kPanelRadius);
// A full-size layer over the parent (backdrops, veils, overlays); it takes touches.
Image* cover(GameObject& parent, std::string name, Color color, float radius = 0);

}  // namespace placed
}  // namespace platform
