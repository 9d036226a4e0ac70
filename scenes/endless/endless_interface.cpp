/*
 * Builds the endless run's canvas in one pass and returns it with its four distance read-outs.
 * Three overlay panels come from one shared hidden frame, followed by the read-out plate and the
 * loading cover. Handles to the panels and the cover, and the fail texts, are written straight
 * into the level controller, so the controller must exist before the build. The order of creation
 * sets each child's position, so a new object belongs after the existing ones of its parent.
 */
#include "scenes/endless/endless_interface.h"

#include "game/play/game_play.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "scenes/gameplay/ui_kit.h"

namespace scenes::endless {

using namespace scenes::gameplay::ui;
using platform::Button;

namespace {

constexpr int kSortOrder = 11;  // above the gameplay panels (10)
constexpr float kTitle = 40;

struct Frame {
  GameObject* root;
  GameObject* card;
  platform::Text* title;
};

// A hidden full-screen panel: child 0 its card (title, rule); the buttons follow as children of
// the panel itself, laid over the card.
Frame frame(GameObject& canvas, const std::string& name, Vec2 cardSize, const std::string& title,
            Color titleColor = platform::theme::kText) {
  GameObject* root = platform::makeGroup(canvas, name);
  auto* card = panel(*root, name + "Card", kCentre, {0, 0}, cardSize);
  card->outlineColor = Color(1, 1, 1, 0.12f);
  card->outlineThickness = 2;
  // The title box is 40 narrower than the card: a 560 card gives 520, with 20 free on each side.
  // It ends at 26 + 50 = 76, and the rule starts below it at 84.
  platform::Text* titleText =
      text(card->gameObject(), name + "Title", title, kTitle, kTop, {0, 26}, {cardSize.x - 40, 50},
           platform::TextAlign::Center, true, titleColor);
  platform::Image* rule = platform::makeImage(card->gameObject(), name + "Rule", kAmber);
  platform::layoutOf(*rule).place(kTop, {0, 84}, {120, 4});
  root->setActive(false);
  return {root, &card->gameObject(), titleText};
}

// At the default size a pair at x -120 and 120 covers -230 to -10 and 10 to 230, which leaves a
// gap of 20.
Button* panelButton(GameObject& panel, GamePlayRef gp, const std::string& name,
                    const std::string& label, Color color, Vec2 pos, Vec2 size = {220, 64}) {
  Button* b = button(panel, name, label, color, kCentre, pos, size, 24);
  clicks(b, gp);
  return b;
}

}  // namespace

EndlessInterface buildEndlessInterface(platform::Scene& scene, GamePlay& gp) {
  GamePlayRef ref(&gp);
  EndlessInterface out;
  platform::Canvas* canvas = platform::makeCanvas(scene, "EndlessCanvas", kSortOrder);
  GameObject& c = canvas->gameObject();
  c.setTag("UI");
  out.canvas = &c;

  Frame pause = frame(c, "EndlessPausePanel", {560, 420}, "PAUSED");
  out.pauseDistance = text(*pause.card, "PauseDistance", "", 26, kTop, {0, 116}, {500, 40},
                           platform::TextAlign::Center, true, kAmber);
  // Resume gets its actions here, the audio settings first and then the pause component. Restart
  // and MainMenu get nothing here beyond what clicks() attaches.
  Button* resume = panelButton(*pause.root, ref, "Resume", "RESUME", kGo, {0, 40}, {300, 66});
  onClick(resume, call(ref, &GamePlay::SaveAudioSettings));
  onClick(resume, call(platform::Ref<PlayPause>(&gp.pause()), &PlayPause::Resume));
  panelButton(*pause.root, ref, "Restart", "RESTART", platform::theme::kButton, {-120, 130});
  panelButton(*pause.root, ref, "MainMenu", "MENU", kControlLight, {120, 130});
  gp.pause().Pause_Panel = pause.root->handle();

  Frame fail = frame(c, "EndlessFailPanel", {560, 420}, "RUN OVER", kStop);
  // With both texts in hand the controller can change the heading and the reason; the words given
  // here are only the starting ones.
  gp.FailTitle = fail.title;
  gp.FailText = text(*fail.card, "EndlessFailText", "Too many crashes.", 22, kTop, {0, 112},
                     {500, 36}, platform::TextAlign::Center);
  out.failDistance = text(*fail.card, "FailDistance", "", 26, kTop, {0, 156}, {500, 40},
                          platform::TextAlign::Center, true, kAmber);
  panelButton(*fail.root, ref, "Restart", "RESTART", kGo, {-120, 130});
  panelButton(*fail.root, ref, "MainMenu", "MENU", kControlLight, {120, 130});
  gp.Fail_Panel = fail.root->handle();

  Frame done = frame(c, "EndlessCompletePanel", {560, 420}, "WELL DRIVEN", kGo);
  panelButton(*done.root, ref, "Next", "NEXT", kGo, {0, 40}, {300, 66});
  panelButton(*done.root, ref, "Restart", "RESTART", platform::theme::kButton, {-120, 130});
  panelButton(*done.root, ref, "MainMenu", "MENU", kControlLight, {120, 130});
  gp.CompletePanel = done.root->handle();

  // Unlike the framed panels, this group is left active, so the read-out shows from the start.
  GameObject* hud = platform::makeGroup(c, "EndlessHud");
  // Under the blinker buttons at the top centre of the driving display.
  auto* plate = panel(*hud, "DistancePlate", kTop, {0, 104}, {260, 74}, kControl, 16);
  // The two lines share the plate's height of 74: the distance takes 4 to 44, the best 46 to 70.
  out.distance = text(plate->gameObject(), "DistanceValue", "0.00 km", 32, kTop, {0, 4}, {240, 40},
                      platform::TextAlign::Center, true);
  out.best = text(plate->gameObject(), "BestDistance", "Best 0.00 km", 17, kTop, {0, 46}, {240, 24},
                  platform::TextAlign::Center, false, kAmber);

  platform::Image* loading = cover(c, "Loading", Color::rgba8(8, 12, 20, 245));
  platform::Image* bar = platform::makeImage(loading->gameObject(), "LoadingBar", kAmber);
  platform::layoutOf(*bar).place(kCentre, {-300, 70}, {600, 16});
  // Must follow place(), which sets the pivot to the centre. With the pivot on the left edge the
  // bar runs from -300 to 300; with a centred one it would run from -600 to 0.
  platform::layoutOf(*bar).pivot = {0, 0.5f};
  bar->fillAmount = 0;
  text(loading->gameObject(), "LoadingText", "LOADING...", 44, kCentre, {0, 0}, {600, 60},
       platform::TextAlign::Center, true, kAmber);
  text(loading->gameObject(), "LoadingPercent", "0%", 24, kCentre, {0, 110}, {200, 36},
       platform::TextAlign::Center, true);
  loading->gameObject().setActive(false);
  gp.Loading = loading->gameObject().handle();
  return out;
}

}  // namespace scenes::endless
