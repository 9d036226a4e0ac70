/*
 * Defines the Panel constructors; the default one takes the theme's look.
 */
#include "platform/ui/image.h"

#include "platform/ui/theme.h"

namespace platform {

Panel::Panel() : Image(theme::kPanel, theme::kPanelRadius) {}
Panel::Panel(Color c, float radius) : Image(c, radius) {}

}  // namespace platform
