#include "game/play/desktop_keys.h"

#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/key_bindings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"

namespace {

// One press (down) or release (up) of a table entry, from the keyboard or the pad.
void act(platform::Engine& engine, GamePlay* gp, DesktopAction action, bool down) {
  switch (action) {
    case DesktopAction::Horn:
      gp->drive().ToggleHorn(down);
      break;
    case DesktopAction::Brake:
      gp->drive().toggleBrake(down);
      break;
    case DesktopAction::EngineStart:
      down ? gp->drive().CarStart() : gp->drive().keyUp();
      break;
    default:
      if (!down) break;
      switch (action) {
        case DesktopAction::LeftIndicator:
          gp->drive().ToggleLeftIndicator();
          break;
        case DesktopAction::RightIndicator:
          gp->drive().ToggleRightIndicator();
          break;
        case DesktopAction::Hazards:
          gp->drive().ToggleDoubleIndicator();
          break;
        case DesktopAction::MainView:
          gp->camera().ToggleMainView();
          break;
        case DesktopAction::HeadLights:
          gp->drive().ToggleHeadLights();
          break;
        case DesktopAction::Doors:
          gp->drive().ToggleDoors();
          break;
        case DesktopAction::Direction:
          gp->drive().ChangeDirection();
          break;
        case DesktopAction::Camera:
          gp->camera().ChangeCamera();
          break;
        case DesktopAction::Neutral:
          gp->drive().neutralMode();
          break;
        case DesktopAction::PauseResume: {
          // Result screens keep their own buttons; the key only toggles a running level.
          if (gp->levelResult() != "running") break;
          auto* panel = gp->pause().Pause_Panel.get();
          bool paused = panel ? panel->activeSelf() : engine.time().timeScale() == 0;
          paused ? gp->pause().Resume() : gp->pause().Pause();
          break;
        }
        default:
          break;
      }
  }
}

}  // namespace

void DesktopKeys::start() {
  // The Controls screen may have changed them since the last level.
  KeyBindings::current().load(platform::Preferences::instance());
}

void DesktopKeys::update() {
  GamePlay* gp = GamePlay::instance;
  auto* input = engine().module<platform::Input>();
  if (!gp || !input) return;
  const KeyBindings& bindings = KeyBindings::current();
  for (const BoundActionInfo& info : boundActions()) {
    if (!info.desktop) continue;
    for (std::string_view key : {std::string_view(bindings.key(info.action)), info.fixedKey}) {
      if (key.empty()) continue;
      bool down = input->keyDown(key);
      bool up = input->keyUp(key);
      if (down || up) act(engine(), gp, *info.desktop, down);
    }
  }
  // The pad's buttons drive while the bus runs; on the pause and result panels they move the
  // interface's focus instead (A presses), and Start still resumes.
  const bool driving = gp->levelResult() == "running" && engine().time().timeScale() != 0;
  if (auto* ui = engine().module<platform::UiSystem>()) ui->setNavigation(!driving);
  for (const BoundActionInfo& info : boundActions()) {
    const std::string& button = bindings.pad(info.action);
    if (!info.desktop || button.empty()) continue;
    if (!driving && info.action != BoundAction::PauseResume) continue;
    bool down = input->gamepadButtonDown(button);
    bool up = input->gamepadButtonUp(button);
    if (down || up) act(engine(), gp, *info.desktop, down);
  }
}
