#include "game/play/desktop_keys.h"

#include "game/play/game_play.h"
#include "game/play/pad_controls.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace {

// One press (down) or release (up) of a table entry, from the keyboard or the pad.
void act(platform::Engine& engine, GamePlay* gp, DesktopAction action, bool down) {
  switch (action) {
    case DesktopAction::Horn:
      gp->ToggleHorn(down);
      break;
    case DesktopAction::Brake:
      gp->ToogleBrake(down);
      break;
    case DesktopAction::EngineStart:
      down ? gp->CarStart() : gp->keyUp();
      break;
    default:
      if (!down) break;
      switch (action) {
        case DesktopAction::LeftIndicator:
          gp->ToggleLeftIndicator();
          break;
        case DesktopAction::RightIndicator:
          gp->ToggleRightIndicator();
          break;
        case DesktopAction::Hazards:
          gp->ToggleDoubleIndicator();
          break;
        case DesktopAction::MainView:
          gp->ToggleMainView();
          break;
        case DesktopAction::HeadLights:
          gp->ToggleHeadLights();
          break;
        case DesktopAction::Doors:
          gp->ToggleDoors();
          break;
        case DesktopAction::Direction:
          gp->ChangeDirection();
          break;
        case DesktopAction::Camera:
          gp->ChangeCamera();
          break;
        case DesktopAction::Neutral:
          gp->nutralMode();
          break;
        case DesktopAction::PauseResume: {
          // Result screens keep their own buttons; the key only toggles a running level.
          if (gp->levelResult() != "running") break;
          auto* panel = gp->Pause_Panel.get();
          bool paused = panel ? panel->activeSelf() : engine.time().timeScale() == 0;
          paused ? gp->Resume() : gp->Pause();
          break;
        }
        default:
          break;
      }
  }
}

}  // namespace

void DesktopKeys::update() {
  GamePlay* gp = GamePlay::instance;
  auto* input = engine().module<platform::Input>();
  if (!gp || !input) return;
  for (const DesktopKey& k : kDesktopKeys) {
    bool down = input->keyDown(k.key);
    bool up = input->keyUp(k.key);
    if (down || up) act(engine(), gp, k.action, down);
  }
  // The pad's buttons drive while the bus runs; on the pause and result panels they move the
  // interface's focus instead (A presses), and Start still resumes.
  const bool driving = gp->levelResult() == "running" && engine().time().timeScale() != 0;
  if (auto* ui = engine().module<platform::UiSystem>()) ui->setNavigation(!driving);
  for (const PadButton& b : kPadButtons) {
    if (!driving && b.action != DesktopAction::PauseResume) continue;
    bool down = input->gamepadButtonDown(b.button);
    bool up = input->gamepadButtonUp(b.button);
    if (down || up) act(engine(), gp, b.action, down);
  }
}
