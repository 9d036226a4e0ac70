#pragma once
// The "SaveNotice" panel ("Progress could not be saved: <reason>" in "SaveNoticeText") at the
// top of a canvas, with the SaveNotice component that shows it while the last save failed. The
// menu and the gameplay panels carry one: most save points are in the menu, one on the result
// cards.

#include "platform/core/game_object.h"

namespace scenes {

void addSaveNotice(platform::GameObject& canvas);

}  // namespace scenes
