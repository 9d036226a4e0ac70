#include "game/play/desktop_keys.h"

#include "game/play/game_play.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

void DesktopKeys::update() {
  GamePlay* gp = GamePlay::instance;
  auto* input = engine().module<platform::Input>();
  if (!gp || !input) return;
  for (const DesktopKey& k : kDesktopKeys) {
    bool down = input->keyDown(k.key);
    bool up = input->keyUp(k.key);
    if (!down && !up) continue;
    switch (k.action) {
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
        switch (k.action) {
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
            bool paused = panel ? panel->activeSelf() : engine().time().timeScale() == 0;
            paused ? gp->Resume() : gp->Pause();
            break;
          }
          default:
            break;
        }
    }
  }
}
