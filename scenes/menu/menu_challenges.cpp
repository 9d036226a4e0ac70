// The challenge entry of the mode screen and the challenge list: twelve tiles in two rows that
// snake back (challenge 7 sits under challenge 6), each with its title and reward, locked until
// the challenge before it is won, with the segments between open challenges filled.
#include <algorithm>
#include <filesystem>

#include "game/modes/challenge.h"
#include "game/modes/challenge_ui_controller.h"
#include "game/state/pref_keys.h"
#include "game/state/settings.h"
#include "platform/prefs/preferences.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"

namespace scenes::menu {

using namespace kit;
using platform::TextAlign;

namespace {

// The wrap point of the snake: tileAt divides by it for the row and takes the remainder for the
// column, so twelve challenges make two full rows.
constexpr int kPerRow = 6;
constexpr Vec2 kTile{150, 150};
// The step from one tile's corner to the next. With 150 by 150 tiles it leaves a gap of 20 across
// and 50 down, and the track segments show in these gaps.
constexpr Vec2 kPitch{170, 200};
constexpr Color kChallengeAccent = Color::rgba8(226, 72, 92);

// Where challenge i (0-based) sits: the second row runs right to left.
Vec2 tileAt(int i) {
  // Challenge index 5 gives row 0, column 5, so {425, 100}. Index 6 gives row 1 with column 0
  // mirrored to 5, so {425, 300}, right below it. Index 11 ends at {-425, 300}. The x values are
  // centred on the sheet's middle.
  const int row = i / kPerRow;
  int col = i % kPerRow;
  if (row % 2 == 1) col = kPerRow - 1 - col;
  return {-(kPerRow - 1) * kPitch.x / 2 + col * kPitch.x, 100 + row * kPitch.y};
}

// Groups the digits in threes with spaces, working from the right so that an insertion does not
// shift the places still to be visited: 12500 becomes "12 500". The loop stops before index 0, so
// 500 gets no leading space.
std::string coins(int n) {
  std::string s = std::to_string(n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(i, " ");
  return s;
}

}  // namespace

// Has to run before buildChallengeCard, which copies m.challengePanel into its click handler while
// it is being built.
void buildChallengeList(MenuBuild& m) {
  const std::vector<Mission> missions =
      loadChallenges(Settings::assetDirectory() / "challenges.json");
  GameObject* layer = platform::makeGroup(*m.canvas, "ChallengeListPanel");
  m.challengePanel = layer->handle();
  m.ui->ChallengeListPanel = layer->handle();
  cover(*layer, "Backdrop", Color::rgba8(6, 10, 18, 120));
  auto* sheet = panel(*layer, "Sheet", kCentre, {0, 30}, {1080, 560});
  GameObject& s = sheet->gameObject();
  text(s, "Heading", "Challenges", 34, kTop, {0, 22}, {600, 48}, TextAlign::Center, true);
  auto* list = layer->addComponent<ChallengeUIController>();

  const int n = static_cast<int>(missions.size());
  // The segments first, so the tiles are drawn over their ends.
  for (int i = 0; i + 1 < n; ++i) {
    // Segment i joins tiles i and i + 1, so n tiles give n - 1 segments, and a list of none or one
    // gives none.
    const Vec2 a = tileAt(i), b = tileAt(i + 1);
    // Both heights come from the same row formula, so tiles of one row compare exactly equal.
    const bool across = a.y == b.y;
    // Positions are top edges. Across a row, 75 - 5 puts the 10 high bar on the tiles' middle
    // line. At the turn from index 5 to 6 the bar starts at y 200 and is 200 high, so it bridges
    // the gap from 250 to 300 and hides its ends behind the two tiles.
    const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2 + (across ? kTile.y / 2 - 5 : 0)};
    const Vec2 size = across ? Vec2{kPitch.x, 10} : Vec2{10, kPitch.y};
    image(s, "ChallengeTrack" + std::to_string(i + 1), kCardLight, kTop, mid, size, 5);
    auto* fill =
        image(s, "ChallengeFill" + std::to_string(i + 1), kChallengeAccent, kTop, mid, size, 5);
    fill->fillMethod = across ? platform::FillMethod::Horizontal : platform::FillMethod::Vertical;
    // Starts empty over a track of the same place and size. The fills are pushed in path order, so
    // the entry at index i belongs to the step from challenge i + 1 to i + 2.
    fill->fillAmount = 0;
    list->fills.push_back(fill);
  }
  for (int i = 0; i < n; ++i) {
    const int k = i + 1;
    const Mission& mission = missions[static_cast<std::size_t>(i)];
    auto* b = button(s, "Challenge" + std::to_string(k), "", kCard, kTop, tileAt(i), kTile);
    if (auto* img = b->gameObject().getComponent<platform::Image>()) img->cornerRadius = 18;
    GameObject& g = b->gameObject();
    text(g, "Number", std::to_string(k), 30, kTop, {0, 8}, {140, 40}, TextAlign::Center, true,
         kAmber);
    text(g, "Title", mission.title, 16, kTop, {0, 50}, {140, 24}, TextAlign::Center, true);
    auto* goal = text(g, "Goal", describeObjective(mission.objective()), 13, kTop, {0, 76},
                      {140, 20}, TextAlign::Center, false, kDim);
    (void)goal;
    text(g, "Condition", describeCondition(mission.condition()), 13, kTop, {0, 96}, {140, 20},
         TextAlign::Center, false, kDim);
    text(g, "Reward", coins(mission.Reward), 18, kBottom, {0, -8}, {140, 26}, TextAlign::Center,
         true, kGo);
    // The handler keeps k by value and PlayChallenge gets the number counted from 1, as shown on
    // the tile, not the vector index.
    b->onClick.addListener(m.click([k](UI_Manager& u) {
      u.levelButtonClickSound();
      u.PlayChallenge(k);
    }));
    // The veil takes its place from the tile's own layout, so it follows any change of tileAt or
    // kTile.
    auto* lock =
        lockVeil(m, s, "ChallengeLock" + std::to_string(k), platform::layoutOf(*b), 0, "", {});
    // Takes the veil's last child as its caption and hides it, so this depends on the order in
    // which lockVeil adds its children.
    if (auto* caption = lock->transform().children().back()) caption->gameObject().setActive(false);
    // Despite the name, the controller's list receives the lock veils and not the tile buttons, in
    // challenge order.
    list->ChallengesButtons.push_back(lock->handle());
  }
  text(s, "ChallengeHint", "Win a challenge to open the next one.", 18, kBottomLeft, {32, -30},
       {600, 30}, TextAlign::Left, false, kDim);
  button(s, "ChallengeBack", "BACK", kCardLight, kTopLeft, {24, 22}, {120, 48},
         m.click([panel = m.challengePanel](UI_Manager& u) {
           setShown(panel, false);
           setShown(u.ModeSelectionPanel, true);
           playPanelClip(u.ModeSelectionPanel, "openFromLeftModeSelection");
         }),
         20);
  openClip(*layer, {0, 0});
  layer->setActive(false);
}

void buildChallengeCard(MenuBuild& m) {
  GameObject* modes = m.ui->ModeSelectionPanel.get();
  if (!modes) return;
  const int count =
      static_cast<int>(loadChallenges(Settings::assetDirectory() / "challenges.json").size());
  // The stored number is one ahead of the wins: 1 means none won, 4 means three. The upper limit
  // keeps a list of twelve at "12 / 12", and the max(0, ...) below turns a stored 0 into "0".
  const int won = std::min(count, getPref(pref::kCompleteChallenges) - 1);
  // A wide card under the row of modes.
  auto* b = button(*modes, "ChallengeMode", "", kCard, kTop, {0, 600}, {700, 96});
  if (auto* img = b->gameObject().getComponent<platform::Image>()) img->cornerRadius = 20;
  GameObject& g = b->gameObject();
  image(g, "Badge", kChallengeAccent, kLeft, {16, 0}, {64, 64}, 16);
  text(g, "BadgeLetter", "C", 40, kLeft, {16, 0}, {64, 64}, TextAlign::Center, true);
  text(g, "CardTitle", "Challenges", 26, kTopLeft, {100, 14}, {360, 34}, TextAlign::Left, true);
  text(g, "CardLine", "Time, distance, rules and overtakes: win coins", 17, kTopLeft, {100, 52},
       {420, 26}, TextAlign::Left, false, kDim);
  text(g, "ChallengeProgress",
       std::to_string(std::max(0, won)) + " / " + std::to_string(count) + " won", 22, kRight,
       {-24, 0}, {160, 34}, TextAlign::Right, true, kAmber);
  b->onClick.addListener(m.click([panel = m.challengePanel](UI_Manager& u) {
    setShown(u.ModeSelectionPanel, false);
    setShown(panel, true);
  }));
}

}  // namespace scenes::menu
