/*
 * Places a replay button with a message line under it and connects both to a SaveReplayButton
 * component, whose save() runs on each click.
 */
#include "scenes/save_replay_row.h"

#include "game/play/save_replay_button.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_factory.h"

namespace scenes {

platform::Button* addSaveReplayRow(platform::GameObject& parent, const std::string& prefix,
                                   platform::Vec2 anchor, platform::Vec2 at,
                                   platform::Color buttonColor, float messageWidth) {
  constexpr platform::Vec2 kButton{240, 44};
  platform::Button* b =
      platform::placed::button(parent, prefix + "SaveReplay", "SAVE REPLAY", buttonColor, anchor,
                               at, kButton, {.radius = 18, .outlineAlpha = 0.18f, .fontSize = 18});
  platform::layoutOf(b->gameObject()).pivot = {0.5f, 0};  // `at` is the button's top
  auto* saver = b->gameObject().addComponent<SaveReplayButton>();
  saver->button = b;
  platform::Text* line = platform::placed::text(
      parent, prefix + "ReplayMessage", "", 15, anchor, at + platform::Vec2(0, 50),
      {messageWidth, 36}, platform::TextAlign::Top, false, platform::theme::kTextDim);
  // With the pivot at the top edge here too, the text starts 50 below `at`, which is 6 under the
  // 44 high button, and wrapped lines grow downwards.
  platform::layoutOf(line->gameObject()).pivot = {0.5f, 0};
  line->wrap = true;
  saver->message = line;
  // Captures a Ref and checks it on each click, so a click does nothing once the component is
  // gone.
  b->onClick.addListener([s = platform::Ref<SaveReplayButton>(saver)] {
    if (SaveReplayButton* r = s.get()) r->save();
  });
  return b;
}

}  // namespace scenes
