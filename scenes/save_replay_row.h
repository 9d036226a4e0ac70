#pragma once
// "SAVE REPLAY" on a result panel: the button (prefix + "SaveReplay") with its SaveReplayButton
// and, 50 units below its top, the line that says where the replay went (prefix +
// "ReplayMessage"). Placed at `anchor` of the parent, `at` from it; the route, challenge, endless
// and parking result panels carry one.

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/color.h"

namespace platform {
class Button;
}

namespace scenes {

platform::Button* addSaveReplayRow(platform::GameObject& parent, const std::string& prefix,
                                   platform::Vec2 anchor, platform::Vec2 at,
                                   platform::Color buttonColor, float messageWidth);

}  // namespace scenes
