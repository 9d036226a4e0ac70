/*
 * Adds a hidden notice panel to a canvas and gives the canvas a SaveNotice component that holds
 * the panel and its text line.
 */
#include "scenes/save_notice_panel.h"

#include "game/menu/save_notice.h"
#include "platform/ui/theme.h"
#include "platform/ui/widget_factory.h"

namespace scenes {

namespace {

constexpr platform::Vec2 kNoticePosition{0, 96};  // just under the top bars of both scenes
constexpr platform::Vec2 kNoticeSize{900, 60};
constexpr float kNoticeTextSize = 18;
constexpr float kNoticeRadius = 16;

}  // namespace

void addSaveNotice(platform::GameObject& canvas) {
  using namespace platform::anchor;
  auto* notice = platform::placed::panel(canvas, "SaveNotice", kTop, kNoticePosition, kNoticeSize,
                                         platform::theme::kPanel, kNoticeRadius);
  notice->outlineColor = platform::theme::kAccent;
  notice->outlineThickness = 2;
  // Lets pointer input pass through to whatever lies under the panel.
  notice->raycastTarget = false;
  platform::Text* line = platform::placed::text(
      notice->gameObject(), "SaveNoticeText", SaveNotice::messageFor(""), kNoticeTextSize, kCentre,
      {0, 0}, {kNoticeSize.x - 20, kNoticeSize.y}, platform::TextAlign::Center, true);
  notice->gameObject().setActive(false);

  // The component sits on the canvas and not on the panel, so hiding the panel does not deactivate
  // the component that has to show it.
  auto* show = canvas.addComponent<SaveNotice>();
  show->target = notice->gameObject().handle();
  show->message = line;
}

}  // namespace scenes
