#pragma once
// A local advertising network: it serves banners, medium rectangles, interstitials and
// rewarded adverts with the behaviour the game relies on from a real one, and nothing fetched.
//
//   - create() makes an advert handle of a format; load() asks for a fill. After
//     settings.loadDelay_s of real time the load either succeeds (chance settings.fillRate, drawn
//     from the network's own generator seeded by settings.seed, so runs repeat) or fails with
//     "no fill"; with the network unreachable it fails with "network unreachable".
//   - Banners and rectangles are views: a loaded view is on screen unless hidden (hide/show
//     remember the wish, so a view hidden before its load stays hidden when it loads).
//   - Interstitials and rewarded adverts are full screen and used once: show() of a loaded one
//     opens it; the interstitial's close button appears after interstitialCloseAfter_s; the
//     rewarded "video" counts down rewardedLength_s and earns its reward only when it has run to
//     the end, then shows an end card that closes by itself after endCard_s (or at once with the
//     close button). Closing a rewarded advert before the end earns nothing. One full-screen
//     advert at a time: showing another meanwhile fails to show.
//
// The placeholders are real widgets on a canvas of their own, drawn over the game (sortOrder
// settings.canvasOrder): a banner strip, a 300 x 250 rectangle, full-screen cards. What they
// advertise comes from creatives (the game passes its own modes and buses); the close button is
// the widget "AdClose", the countdown "AdCountdown".
//
// Every report (loaded, failed, opening, closed, reward) is delivered from update() on the main
// thread, after the network's own state has moved on, so a handler may create, load, show or
// destroy adverts freely. All waits are real time: adverts run while the game is paused.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/ui/color.h"

namespace platform {

class Canvas;
class GameObject;
class Text;
class Button;
class Image;

enum class AdFormat { Banner, SmartBanner, MediumRectangle, Interstitial, Rewarded };
enum class AdPosition { Top, BottomLeft };
// "banner" (both banner sizes), "rectangle", "interstitial", "rewarded".
const char* reportName(AdFormat format);

struct AdCreative {
  std::string headline;  // "Free drive on the highway"
  std::string line;      // one sentence under it
  Color colour{0.2f, 0.5f, 0.9f, 1};
  bool bus = false;  // draw a bus in the creative's colour
};

struct AdNetworkSettings {
  std::string name = "Local ads";  // shown on every placeholder
  double loadDelay_s = 1.0;
  double fillRate = 1.0;  // 0..1
  double interstitialCloseAfter_s = 3.0;
  double rewardedLength_s = 5.0;
  double endCard_s = 2.0;
  std::uint64_t seed = 1;
  int canvasOrder = 900;
};

struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> opening;
  std::function<void(const std::string& error)> failedToShow;
  std::function<void()> closed;
  std::function<void()> leavingApplication;
  std::function<void()> earnedReward;
};

using AdHandle = std::uint64_t;  // 0: none

class LocalAdNetwork : public Component {
 public:
  AdNetworkSettings settings;
  std::vector<AdCreative> creatives;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // The completion runs on the next update.
  void initialize(std::function<void()> done = {});
  bool initialized() const { return initialized_; }

  AdHandle create(AdFormat format, const std::string& unitId, AdPosition position,
                  AdEvents events = {});
  // Loads before initialize() fail with "not initialised".
  void load(AdHandle ad);
  bool exists(AdHandle ad) const { return ads_.count(ad) != 0; }
  bool isLoaded(AdHandle ad) const;
  bool isLoading(AdHandle ad) const;
  void show(AdHandle ad);
  void hide(AdHandle ad);
  void destroy(AdHandle ad);

  // --- Read-outs (tests, the report) -------------------------------------------------------
  bool onScreen(AdHandle ad) const;
  bool fullScreenShowing() const { return fullScreen_ != 0; }
  AdHandle fullScreenAd() const { return fullScreen_; }
  // Adverts that appeared on screen, by report name.
  const std::map<std::string, int>& shownCounts() const { return shown_; }
  int shown(AdFormat format) const;
  int rewardsEarned() const { return rewards_; }
  std::string unitIdOf(AdHandle ad) const;
  AdPosition positionOf(AdHandle ad) const;
  AdFormat formatOf(AdHandle ad) const;
  // What the close button does: closes the full-screen advert (before the end of a rewarded
  // one: without a reward). Nothing when none is shown or its button is not up yet.
  void closeFullScreen();
  // Seconds left on the rewarded countdown (0 when none runs).
  double rewardedSecondsLeft() const;

 private:
  struct Ad {
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    AdPosition position = AdPosition::Top;
    AdEvents events;
    bool loading = false;
    double loadDue = 0;
    bool loaded = false;
    bool wantVisible = true;  // views only
    bool used = false;        // full-screen only
    ObjectHandle view;
    int creative = 0;
  };
  struct Showing {
    double openedAt = 0;
    bool earned = false;
    double earnedAt = 0;
  };

  double now() const;
  void fire(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
  void finishLoad(AdHandle id, Ad& ad);
  void refreshView(AdHandle id, Ad& ad);
  void dropView(Ad& ad);
  void openFullScreen(AdHandle id, Ad& ad);
  void tickFullScreen();
  void endFullScreen();
  GameObject* buildView(const Ad& ad);
  GameObject* buildFullScreen(const Ad& ad);
  const AdCreative& creativeFor(int index) const;

  Random random_;
  bool initialized_ = false;
  std::function<void()> initDone_;
  std::map<AdHandle, Ad> ads_;
  AdHandle next_ = 1;
  int nextCreative_ = 0;
  AdHandle fullScreen_ = 0;
  Showing showing_;
  ObjectHandle fullScreenView_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
  Ref<Button> close_;
  Ref<Text> closeLabel_;
  ObjectHandle canvas_;
  std::vector<std::function<void()>> pending_;
  std::map<std::string, int> shown_;
  int rewards_ = 0;
};

}  // namespace platform
