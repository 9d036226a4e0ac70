/*
 * Repaints a widget on each late update from two callbacks, choosing between the lit colours and
 * those it had on the first run. The first look must be saved before anything is painted over it.
 */
#include "platform/ui/state_light.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {

void StateLight::remember(Image* image, Text* label) {
  // A later call could find the lit colours on the widget and take them for its off look.
  if (remembered_) return;
  remembered_ = true;
  if (image) {
    offColor_ = image->color;
    offOutline_ = image->outlineColor;
    offOutlineThickness_ = image->outlineThickness;
  }
  if (label) offTextColor_ = label->color;
}

void StateLight::lateUpdate() {
  Image* image = gameObject().getComponent<Image>();
  Text* label = gameObject().getComponentInChildren<Text>(true);
  remember(image, label);

  const bool on = isOn && isOn();
  const bool bright = !isBright || isBright();
  look_ = !on ? Look::Off : bright ? Look::Lit : Look::Outlined;

  if (image) {
    image->color = look_ == Look::Lit ? litColor : offColor_;
    image->outlineColor = look_ == Look::Off ? offOutline_ : litOutline;
    image->outlineThickness = look_ == Look::Off ? offOutlineThickness_ : litOutlineThickness;
    // The fill has its off colour here, so the outline takes litColor to show that the widget is
    // still on.
    if (look_ == Look::Outlined) image->outlineColor = litColor;
  }
  if (label) label->color = look_ == Look::Lit ? litTextColor : offTextColor_;
}

}  // namespace platform
