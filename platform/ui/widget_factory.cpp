/*
 * Makes widget objects in the common look and hands back the component a caller is most likely to
 * adjust. The make functions for widgets below a canvas go through child(), which supplies the
 * RectTransform, then add components and theme defaults. Default sizes set here are only starting
 * points, which callers replace through layoutOf(). The placed functions build on the make
 * functions and then overwrite position and style, so their own settings must come last.
 */
#include "platform/ui/widget_factory.h"

namespace platform {

namespace {

// Creates the object in the parent's own scene, directly below the parent. Adding the
// RectTransform here means later layoutOf() calls find this one instead of adding another.
GameObject* child(GameObject& parent, std::string name) {
  GameObject* o = parent.scene().createObject(std::move(name), &parent.transform());
  o->addComponent<RectTransform>();
  return o;
}

}  // namespace

RectTransform& layoutOf(GameObject& object) {
  if (auto* rt = object.getComponent<RectTransform>()) return *rt;
  // A lookup can therefore change the object: calling this on one without a RectTransform gives it
  // one.
  return *object.addComponent<RectTransform>();
}

RectTransform& layoutOf(Component& widget) {
  return layoutOf(widget.gameObject());
}

Canvas* makeCanvas(Scene& scene, std::string name, int sortOrder) {
  // No parent is passed, which makes this a root object of the scene.
  GameObject* o = scene.createObject(std::move(name));
  o->addComponent<RectTransform>()->stretch();
  auto* c = o->addComponent<Canvas>();
  c->sortOrder = sortOrder;
  return c;
}

GameObject* makeGroup(GameObject& parent, std::string name) {
  GameObject* o = child(parent, std::move(name));
  layoutOf(*o).stretch();
  return o;
}

Panel* makePanel(GameObject& parent, std::string name, Color color, float radius) {
  GameObject* o = child(parent, std::move(name));
  return o->addComponent<Panel>(color, radius);
}

Image* makeImage(GameObject& parent, std::string name, Color color, std::uint64_t texture) {
  GameObject* o = child(parent, std::move(name));
  auto* img = o->addComponent<Image>(color);
  img->texture = texture;
  return img;
}

Text* makeText(GameObject& parent, std::string name, std::string text, float size,
               TextAlign align) {
  GameObject* o = child(parent, std::move(name));
  auto* t = o->addComponent<Text>(std::move(text), size, align);
  // Replaces whatever colour the component starts with; callers wanting another colour set it
  // after this call.
  t->color = theme::kText;
  return t;
}

// Splits the button over two objects: the parent carries the Image as its face and the Button for
// input, while the caption is a child. Code restyling a button must therefore look for the Text
// below it, as placed::button does.
Button* makeButton(GameObject& parent, std::string name, std::string label, Color color) {
  GameObject* o = child(parent, std::move(name));
  layoutOf(*o).size = Vec2(240, 72);
  o->addComponent<Image>(color, theme::kButtonRadius);
  auto* b = o->addComponent<Button>();
  b->pressedTint = theme::kPressedTint;
  Text* t = makeText(*o, "Label", std::move(label), theme::kButtonTextSize);
  t->bold = true;
  // Insets keep the caption off the rounded edge: at the default 240 by 72 it gets 224 by 64, and
  // it follows later size changes.
  layoutOf(*t).stretch(8, 4, 8, 4);
  return b;
}

Slider* makeSlider(GameObject& parent, std::string name, float minValue, float maxValue,
                   float value) {
  GameObject* o = child(parent, std::move(name));
  layoutOf(*o).size = Vec2(360, 40);
  auto* s = o->addComponent<Slider>();
  s->minValue = minValue;
  s->maxValue = maxValue;
  // Set after both limits, so the setter works with the caller's range and not with the
  // component's defaults.
  s->setValueWithoutNotify(value);
  return s;
}

Toggle* makeToggle(GameObject& parent, std::string name, std::string label, bool isOn) {
  GameObject* o = child(parent, std::move(name));
  layoutOf(*o).size = Vec2(44, 44);
  auto* t = o->addComponent<Toggle>();
  t->setIsOnWithoutNotify(isOn);
  Text* text = makeText(*o, "Label", std::move(label), theme::kBodySize, TextAlign::Left);
  // The label sits to the right of the box, outside it.
  layoutOf(*text).anchors(Vec2(1, 0), Vec2(1, 1));
  // The label's left middle is pinned to the box's right edge, and size.y 0 keeps it as tall as
  // the box. With a 44-unit box and the gap of 14, the text area runs from x 58 to 358.
  layoutOf(*text).pivot = Vec2(0, 0.5f);
  layoutOf(*text).anchoredPosition = Vec2(14, 0);
  layoutOf(*text).size = Vec2(300, 0);
  return t;
}

InputField* makeInputField(GameObject& parent, std::string name, std::string placeholder) {
  GameObject* o = child(parent, std::move(name));
  layoutOf(*o).size = Vec2(360, 60);
  auto* f = o->addComponent<InputField>();
  f->placeholder = std::move(placeholder);
  return f;
}

SteeringWheel* makeSteeringWheel(GameObject& parent, std::string name) {
  GameObject* o = child(parent, std::move(name));
  // Square by default; callers that resize it, such as the demo with 250 by 250, keep both sides
  // equal.
  layoutOf(*o).size = Vec2(260, 260);
  return o->addComponent<SteeringWheel>();
}

namespace placed {

Button* button(GameObject& parent, std::string name, std::string label, Color color, Vec2 anchor,
               Vec2 position, Vec2 size, const ButtonLook& look) {
  Button* b = makeButton(parent, std::move(name), std::move(label), color);
  // Overrides the default size from makeButton; the stretched label adapts by itself.
  layoutOf(*b).place(anchor, position, size);
  // The face is on the button's own object, unlike the caption, which is searched for among the
  // children.
  if (auto* img = b->gameObject().getComponent<Image>()) {
    img->cornerRadius = look.radius;
    img->outlineColor = Color(1, 1, 1, look.outlineAlpha);
    img->outlineThickness = 1.5f;
  }
  if (auto* t = b->gameObject().getComponentInChildren<Text>(true)) {
    t->fontSize = look.fontSize;
    t->bold = true;
  }
  return b;
}

Text* text(GameObject& parent, std::string name, std::string value, float size, Vec2 anchor,
           Vec2 position, Vec2 box, TextAlign align, bool bold, Color color) {
  Text* t = makeText(parent, std::move(name), std::move(value), size, align);
  layoutOf(*t).place(anchor, position, box);
  t->bold = bold;
  // Must follow makeText, which has already applied the theme colour.
  t->color = color;
  // Text longer than the box stays on one line, so counters that grow do not push a second line
  // into the layout.
  t->wrap = false;
  return t;
}

Panel* panel(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
             Color color, float radius) {
  Panel* p = makePanel(parent, std::move(name), color, radius);
  layoutOf(*p).place(anchor, position, size);
  return p;
}

Image* cover(GameObject& parent, std::string name, Color color, float radius) {
  Image* img = makeImage(parent, std::move(name), color);
  // Follows the parent's size. It covers only siblings made before it, so add a veil after the
  // widgets it should hide.
  layoutOf(*img).stretch();
  img->cornerRadius = radius;
  return img;
}

}  // namespace placed
}  // namespace platform
