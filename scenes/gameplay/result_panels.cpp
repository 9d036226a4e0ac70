// The panels of the gameplay scene that stay up while the driving display is hidden: pause,
// revive offer, failure, completion (plain and with the rate-us offer), the night-route
// announcement, the first-level control chooser and the loading / no-touch overlays.
//
// Sections: panel frame / rewarded-advert wiring / each panel / buildResultPanels.

#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/outcome_components.h"
#include "game/services/my_pkg_manager.h"
#include "game/services/rewarded_button.h"
#include "platform/ui/clip_animation.h"
#include "scenes/gameplay/driving_display.h"
#include "scenes/gameplay/ui_kit.h"

namespace scenes::gameplay {

using namespace ui;
using platform::Button;

namespace {

constexpr float kTitle = 40;
// The rate-us panel's text and button spell out 100 themselves, so they have to change along with
// this value.
constexpr int kRateUsCoins = 100;  // coins for opening the store page from the rate-us offer

// A hidden full-screen layer with a centred card; returns the card. The layer's backdrop only
// tints the city behind (it stays drawn while a panel is up) and keeps touches off the driving
// display.
struct Frame {
  // The root is what gets shown or hidden, the card is the parent for a panel's contents, and the
  // title is kept so that a controller can reword it.
  GameObject* root;
  GameObject* card;
  platform::Text* title;
};
// Names the parts after the panel: "PausePanel" gives "PausePanelCard", which the route guidance
// looks up to add its minimap switch. Renaming a panel therefore reaches beyond this code.
Frame frame(GameObject& canvas, const std::string& name, Vec2 cardSize, const std::string& title,
            Color titleColor = platform::theme::kText) {
  GameObject* root = platform::makeGroup(canvas, name);
  cover(*root, name + "Backdrop", kBackdrop);
  auto* card = panel(*root, name + "Card", kCentre, {0, 0}, cardSize);
  card->outlineColor = Color(1, 1, 1, 0.12f);
  card->outlineThickness = 2;
  platform::Text* titleText =
      text(card->gameObject(), name + "Title", title, kTitle, kTop, {0, 26}, {cardSize.x - 40, 50},
           platform::TextAlign::Center, true, titleColor);
  // An accent rule under the title.
  platform::Image* rule = platform::makeImage(card->gameObject(), name + "Rule", kAmber);
  // The title ends at 26 + 50 = 76, so the rule sits 8 units below it. Contents of the cards start
  // lower than its end at 88.
  platform::layoutOf(*rule).place(kTop, {0, 84}, {120, 4});
  // Hidden before the caller fills the card; what is added later is hidden with it until the root
  // is switched on.
  root->setActive(false);
  return {root, &card->gameObject(), titleText};
}

// Positions count from the card's bottom edge and grow downwards, so a button inside the card has
// a negative y: -120 lies higher than -36. The click hook from clicks() is attached first, before
// the caller adds the button's action.
Button* panelButton(GameObject& card, GamePlayRef gp, const std::string& name,
                    const std::string& label, Color color, Vec2 pos, Vec2 size = {220, 64}) {
  Button* b = button(card, name, label, color, kBottom, pos, size, 24);
  clicks(b, gp);
  return b;
}

// Rewarded adverts: the reward handler runs once the advert was watched to the end; an
// advert closed early gives the button back (if the reward is still to be had) and nothing else.
template <class C>
std::function<void()> afterRewardedAdvert(platform::Ref<C> gp, void (C::*reward)(),
                                          platform::Ref<Button> button = {}) {
  // Nothing happens until the returned function is called. It holds Refs, since the advert can end
  // after the scene's objects are gone.
  return [gp, reward, button] {
    // Looked up at the press, not when the panel is built. Without an advert manager, or when the
    // controller has gone, the press does nothing.
    MyPkgManager* ads = MyPkgManager::Instance;
    if (!ads || !gp.get()) return;
    ads->ShowRewardedFor({[gp, reward] {
                            if (C* g = gp.get()) (g->*reward)();
                          },
                          [button] {
                            // Reached when the advert is closed early. With the default empty Ref
                            // there is no button to give back and this does nothing.
                            if (Button* b = button.get()) b->interactable = true;
                          }});
  };
}

// Keeps a "watch a video" button's label and pressability true to what the networks hold.
void rewardedButton(Button* b, const std::string& label) {
  // The label passed in becomes the text for the ready state, so callers give the same words they
  // put on the button.
  auto* r = b->gameObject().addComponent<RewardedButton>();
  r->button = b;
  r->label = b->gameObject().getComponentInChildren<platform::Text>(true);
  r->readyLabel = label;
}

// A reward row: caption (first child) and amount (second child, the one the controller writes).
GameObject* rewardRow(GameObject& card, const std::string& name, const std::string& label,
                      float y) {
  auto* row = panel(card, name, kTop, {0, y}, {420, 46}, platform::theme::kPanelLight, 12);
  // The caption has to be made before the amount, because the controller finds the amount by its
  // place among the children.
  text(row->gameObject(), name + "Label", label, 22, kLeft, {18, 0}, {240, 40},
       platform::TextAlign::Left);
  text(row->gameObject(), name + "Amount", "0", 24, kRight, {-18, 0}, {140, 40},
       platform::TextAlign::Right, true, kAmber);
  return &row->gameObject();
}

// ---- each panel ------------------------------------------------------------------------------

void pausePanel(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  platform::Ref<DriveControls> controls(&gp.drive());
  Frame f = frame(canvas, "PausePanel", {620, 540}, "PAUSED");
  GameObject& c = *f.card;

  text(c, "ControlsCaption", "CONTROLS", 16, kTop, {0, 108}, {540, 22}, platform::TextAlign::Center,
       true, kTextDim);
  // The position in this list is the number passed to ChangeControls: 0 buttons, 1 wheel, 2 tilt.
  // The first-level chooser uses the same order, so both lists must be changed together.
  const char* names[3] = {"ControlButtons", "ControlWheel", "ControlTilt"};
  const char* labels[3] = {"BUTTONS", "WHEEL", "TILT"};
  for (int i = 0; i < 3; ++i) {
    // Centres at -180, 0 and 180 with a width of 164 leave 16 units between neighbours.
    Button* b =
        button(c, names[i], labels[i], kControlLight, kTop, {(i - 1) * 180.0f, 136}, {164, 54}, 20);
    clicks(b, ref);
    onClick(b, call(controls, &DriveControls::ChangeControls, i));
  }

  text(c, "SensitivityCaption", "STEERING SENSITIVITY", 16, kTop, {-40, 214}, {460, 22},
       platform::TextAlign::Left, true, kTextDim);
  // The range is 0 to 1 while the text beside it shows percent, hence 0.5 here and "50" there as
  // starting values.
  platform::Slider* s = platform::makeSlider(c, "Sensitivity", 0, 1, 0.5f);
  platform::layoutOf(*s).place(kTop, {-40, 246}, {460, 30});
  s->onValueChanged.addListener([ref](float v) {
    if (GamePlay* g = ref.get()) g->SliderValueChange(v);
  });
  // The controller keeps the slider and its percent text so it can set both from outside the
  // listener.
  gp.slider = s;
  gp.sliderPercent = text(c, "SensitivityValue", "50", 24, kTop, {230, 244}, {70, 32},
                          platform::TextAlign::Right, true, kAmber);

  // Resuming keeps the settings chosen on this panel.
  Button* resume = panelButton(c, ref, "Resume", "RESUME", kGo, {0, -120}, {300, 66});
  // Attached ahead of the resume action, so the settings are stored before play goes on. Restart
  // and Menu have no such step here.
  onClick(resume, call(ref, &GamePlay::SaveAudioSettings));
  onClick(resume, call(platform::Ref<PlayPause>(&gp.pause()), &PlayPause::Resume));
  Button* restart =
      panelButton(c, ref, "Restart", "RESTART", platform::theme::kButton, {-120, -36}, {220, 60});
  onClick(restart, call(ref, &GamePlay::Restart));
  Button* menu = panelButton(c, ref, "MainMenu", "MENU", kControlLight, {120, -36}, {220, 60});
  onClick(menu, call(ref, &GamePlay::PausePanelMainMenu));
  // This panel is handed to PlayPause, not to GamePlay as the other panels are, because pausing
  // and resuming are done there.
  gp.pause().Pause_Panel = f.root->handle();
}

// Offers more driving time for a watched video and withdraws the offer when its countdown runs
// out. Title and text go to the controller so it can reword them.
void revivePanel(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  Frame f = frame(canvas, "RevivePanel", {560, 420}, "OUT OF TIME", kAmber);
  GameObject& c = *f.card;
  gp.ReviveTitle = f.title;
  gp.ReviveText = text(c, "ReviveOffer", "Watch a video to keep driving: +3 minutes", 22, kTop,
                       {0, 112}, {500, 60}, platform::TextAlign::Center);

  // The countdown: a bar that empties; its clip's end declines the offer.
  auto* track =
      panel(c, "ReviveTrack", kTop, {0, 190}, {440, 20}, platform::theme::kPanelLight, 10);
  platform::Image* bar = platform::makeImage(track->gameObject(), "ReviveCountdown", kAmber);
  platform::layoutOf(*bar).place(kLeft, {0, 0}, {440, 20});
  // Pivot on the left edge, so scaling the width pulls the bar in towards the left. With a centred
  // pivot it would shrink from both ends.
  platform::layoutOf(*bar).pivot = {0, 0.5f};
  bar->cornerRadius = 10;
  auto* clip = bar->gameObject().addComponent<platform::ClipAnimation>();
  platform::Clip countdown;
  countdown.name = "ReviveCountdown";
  // Keys are time and scale: full width at 0 s, no width at 6 s, height unchanged. The 6 is
  // therefore the time the player has to decide.
  countdown.scale = {{0, {1, 1}}, {6, {0, 1}}};
  clip->addClip(countdown);
  // Tied to enabling, so showing the panel is what starts the countdown; no separate call is
  // needed.
  clip->playOnEnable = "ReviveCountdown";
  // Play is held behind the offer (time scale 0); the offer itself still runs out.
  clip->unscaledTime = true;
  auto* hide = bar->gameObject().addComponent<HideRevive>();
  // The clip's name is ignored because this animation holds a single clip. A second clip added
  // here would also end the offer when it finished.
  clip->onClipEnd.addListener([h = platform::Ref<HideRevive>(hide)](const std::string&) {
    if (HideRevive* r = h.get()) r->HideRevivePanel();
  });

  Button* revive = panelButton(c, ref, "Revive", "REVIVE", kGo, {0, -110}, {300, 66});
  // Goes straight to the controller and not through afterRewardedAdvert, so running the advert and
  // granting the time are both GamePlay's business.
  onClick(revive, call(ref, &GamePlay::WatchRewardedVideo));
  rewardedButton(revive, "REVIVE");
  gp.ReviveBtn = revive;
  Button* decline =
      panelButton(c, ref, "NoThanks", "NO THANKS", kControlLight, {0, -30}, {220, 54});
  onClick(decline, call(ref, &GamePlay::HideRevivefunction));
  gp.RevivePanel = f.root->handle();
}

// Failure offers a restart, the menu, or skipping the level for a watched video. GamePlay receives
// the title and text to reword, LevelRewards the skip button's object.
void failPanel(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  Frame f = frame(canvas, "FailPanel", {560, 420}, "LEVEL FAILED", kStop);
  GameObject& c = *f.card;
  gp.FailTitle = f.title;
  gp.FailText =
      text(c, "FailText", "The route is not finished. Try again?", 22, kTop, {0, 120}, {500, 40});
  Button* skip = panelButton(c, ref, "SkipLevel", "SKIP LEVEL  (video)", kAmber.withAlpha(0.95f),
                             {0, -120}, {320, 60});
  // No button is passed along, so closing the advert early changes nothing on this panel.
  onClick(skip, afterRewardedAdvert(platform::Ref<LevelRewards>(&gp.rewards()),
                                    &LevelRewards::TakeReward_SkipLevel));
  rewardedButton(skip, "SKIP LEVEL  (video)");
  gp.rewards().skiplvlBtn = skip->gameObject().handle();
  Button* restart = panelButton(c, ref, "Restart", "RESTART", kGo, {-120, -36});
  onClick(restart, call(ref, &GamePlay::Restart));
  Button* menu = panelButton(c, ref, "MainMenu", "MENU", kControlLight, {120, -36});
  onClick(menu, call(ref, &GamePlay::MainMenu));
  gp.Fail_Panel = f.root->handle();
}

// The buttons shared by both completion panels.
void completionButtons(GameObject& c, GamePlay& gp, bool primary) {
  GamePlayRef ref(&gp);
  platform::Ref<LevelRewards> rewards(&gp.rewards());
  Button* next = panelButton(c, ref, "Next", "NEXT", kGo, {120, -36});
  onClick(next, call(ref, &GamePlay::Next));
  Button* menu = panelButton(c, ref, "MainMenu", "MENU", kControlLight, {-120, -36});
  onClick(menu, call(ref, &GamePlay::MainMenu));
  // Leaving here also keeps doubleBtn pointing at the plain panel's button, as the second call
  // never reaches the assignment.
  if (!primary) return;
  Button* doubleCoins = panelButton(c, ref, "DoubleCoins", "DOUBLE COINS  (video)",
                                    kAmber.withAlpha(0.95f), {0, -116}, {340, 60});
  // The first of two actions on this button; the one that shows the advert and pays the reward is
  // attached next.
  onClick(doubleCoins, call(rewards, &LevelRewards::WatchRewardedForDoubleCash));
  // Career levels double the balance; a challenge pays its reward once more.
  onClick(doubleCoins, [ref, rewards, b = platform::Ref<Button>(doubleCoins)] {
    // The mode is read at the press, since one panel serves career levels (mode 2) and challenges
    // alike.
    GamePlay* g = ref.get();
    if (!g) return;
    // Builds the advert action for the right reward and calls it at once through the trailing ().
    // The button goes along so that an advert closed early makes it pressable again.
    afterRewardedAdvert(rewards,
                        g->mode == 2 ? &LevelRewards::TakeReward_DoubleCash
                                     : &LevelRewards::Challange_TakeReward_DoubleCash,
                        b)();
  });
  rewardedButton(doubleCoins, "DOUBLE COINS  (video)");
  gp.rewards().doubleBtn = doubleCoins;
  // Other games of the publisher: a strip just below the card, clear of its edge.
  for (int i = 0; i < 4; ++i) {
    // Centres at -156, -52, 52 and 156 with a width of 96 leave gaps of 8. Names and labels count
    // from 1, while OpenOtherGame gets the index from 0.
    Button* more = button(c, "MoreGames" + std::to_string(i + 1), "GAME " + std::to_string(i + 1),
                          kControlLight, kBottom, {(i - 1.5f) * 104, 52}, {96, 40}, 14, 10);
    clicks(more, ref);
    onClick(more, call(rewards, &LevelRewards::OpenOtherGame, i));
  }
}

// Builds both completion panels: one with the reward rows and coin total, one with the rate-us
// offer. The controller gets a handle to each and decides which to show.
void completePanels(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  Frame f = frame(canvas, "CompletePanel", {620, 600}, "ROUTE COMPLETE", kGo);
  GameObject& c = *f.card;
  // Finds the title because it is the one text on the card so far. Moved below the reward rows,
  // the line would depend on the order of the search.
  gp.CompletePaneLTitle = c.getComponentInChildren<platform::Text>(true);
  // The rows start at 112, 166 and 220; each is 46 high, so 8 units separate them.
  gp._TripReward = rewardRow(c, "TripReward", "Fares", 112)->handle();
  gp._ParkingReward = rewardRow(c, "ParkingReward", "Stop accuracy", 166)->handle();
  gp._challengeReward = rewardRow(c, "ChallengeReward", "Challenge reward", 220)->handle();
  text(c, "TotalCaption", "COINS", 16, kTop, {0, 284}, {300, 22}, platform::TextAlign::Center, true,
       kTextDim);
  // The controller is given the text's object as a handle, not the Text itself.
  gp._TextMore = text(c, "TotalCoins", "0", 46, kTop, {0, 306}, {400, 56},
                      platform::TextAlign::Center, true, kAmber)
                     ->gameObject()
                     .handle();
  completionButtons(c, gp, true);
  gp.CompletePanel = f.root->handle();

  Frame g = frame(canvas, "CompleteCongratesPanel", {560, 420}, "WELL DRIVEN!", kGo);
  text(*g.card, "RateText", "Enjoying the ride? Rate us and get 100 coins.", 22, kTop, {0, 116},
       {500, 60});
  Button* rate = panelButton(*g.card, ref, "RateUs", "RATE US  +100", kAmber.withAlpha(0.95f),
                             {0, -116}, {300, 60});
  onClick(rate,
          call(platform::Ref<LevelRewards>(&gp.rewards()), &LevelRewards::RateUsFtn, kRateUsCoins));
  // Not primary: this card gets Next and Menu alone, which leaves the space above them for the
  // rate button.
  completionButtons(*g.card, gp, false);
  gp.CompleteCongratesPanel = g.root->handle();
}

// Announces a change of lighting with an old and a new name side by side. "Day" and "Night" are
// starting texts; the controller holds both and can replace them.
void weatherPanel(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  Frame f = frame(canvas, "WeatherLevelsPanel", {560, 400}, "NEW ROUTES", kAmber);
  GameObject& c = *f.card;
  gp.CurrentWeather = text(c, "CurrentWeather", "Day", 26, kTop, {-130, 130}, {220, 40},
                           platform::TextAlign::Center, true);
  // The two bytes are the UTF-8 form of the right-pointing double angle mark, written as escapes
  // so the source file's encoding does not matter.
  text(c, "WeatherArrow", "\xC2\xBB", 40, kTop, {0, 124}, {60, 50});
  gp.NextWeather = text(c, "NextWeather", "Night", 26, kTop, {130, 130}, {220, 40},
                        platform::TextAlign::Center, true, kAmber);
  Button* go = panelButton(c, ref, "Continue", "CONTINUE", kGo, {0, -40}, {300, 66});
  onClick(go, call(ref, &GamePlay::Next_Weather_Continue));
  gp.WeatherLevelsPanel = f.root->handle();
}

// Asks for the steering method. The card has no close button, so choosing one of the three is the
// way on that it offers.
void controlChooser(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  Frame f = frame(canvas, "SelectControllerPanel", {700, 380}, "HOW DO YOU STEER?");
  const char* names[3] = {"ChooseButtons", "ChooseWheel", "ChooseTilt"};
  const char* labels[3] = {"BUTTONS", "WHEEL", "TILT"};
  const char* hints[3] = {"< and > buttons", "on-screen wheel", "tilt the device"};
  platform::ObjectHandle panelHandle = f.root->handle();
  for (int i = 0; i < 3; ++i) {
    const float x = (i - 1) * 210.0f;
    Button* b = button(*f.card, names[i], labels[i], platform::theme::kButton, kTop, {x, 130},
                       {190, 110}, 24);
    clicks(b, ref);
    // Calls ChooseControls on PlayPause, where the pause panel calls ChangeControls on
    // DriveControls. The number has the same meaning in both.
    onClick(b, call(platform::Ref<PlayPause>(&gp.pause()), &PlayPause::ChooseControls, i));
    // The button ends at 130 + 110 = 240, so the hint stands 16 units below it.
    text(*f.card, std::string(names[i]) + "Hint", hints[i], 17, kTop, {x, 256}, {190, 26},
         platform::TextAlign::Center, false, kTextDim);
  }
  gp.SelectControllerPanel = panelHandle;
}

// Two full-screen covers the controller switches on: one that can be seen, with a text, and one
// that cannot.
void overlays(GameObject& canvas, GamePlay& gp) {
  platform::Image* loading = cover(canvas, "Loading", Color::rgba8(8, 12, 20, 245));
  text(loading->gameObject(), "LoadingText", "LOADING...", 44, kCentre, {0, 0}, {600, 60},
       platform::TextAlign::Center, true, kAmber);
  loading->gameObject().setActive(false);
  gp.Loading = loading->gameObject().handle();

  // Swallows every touch while the next scene loads.
  platform::Image* blocker = cover(canvas, "NoTouchPanel", Color(0, 0, 0, 0));
  // Fully transparent, so the screen looks unchanged while this cover is up. It has to start
  // inactive, or it would take the touches meant for the display and panels.
  blocker->gameObject().setActive(false);
  gp.NoTouchPanel = blocker->gameObject().handle();
}

}  // namespace

// Fills the controller's panel handles, so it has to run before GamePlay shows any of them. Its
// drive, pause and rewards parts must exist already, as the buttons keep references to them. The
// overlays are made last to come after the panels among the canvas's children.
void buildResultPanels(GameObject& canvas, GamePlay& gamePlay) {
  pausePanel(canvas, gamePlay);
  revivePanel(canvas, gamePlay);
  failPanel(canvas, gamePlay);
  completePanels(canvas, gamePlay);
  weatherPanel(canvas, gamePlay);
  controlChooser(canvas, gamePlay);
  overlays(canvas, gamePlay);
}

}  // namespace scenes::gameplay
