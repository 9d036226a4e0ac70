// Sections: formats and read-outs / loading / views / full-screen adverts / placeholder widgets.

#include "platform/services/advert_network.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/services/reachability.h"
#include "platform/ui/shapes.h"
#include "platform/ui/widget_factory.h"

namespace platform {

namespace {
// The two strips share a height and differ only in width, so buildView gives their headline and
// line boxes a share of the width instead of a fixed size.
constexpr Vec2 kBannerSize{640, 90};
constexpr Vec2 kSmartBannerSize{1280, 90};
constexpr Vec2 kRectSize{300, 250};
constexpr Vec2 kCardSize{1040, 600};
constexpr Color kAdTag = Color::rgba8(255, 214, 64);

// A bus side view in a box of size s: body, windows, wheels.
void drawBus(Shapes& shapes, Vec2 s, Color body) {
  // Every coordinate is a fraction of the box, so one drawing serves both the small rectangle and
  // the full-screen card. For s = {220, 100} the five windows start at x = 17.6, 50.6, 83.6, 116.6
  // and 149.6, each 26.4 wide; the last ends at 176, clear of the tall pane that starts at 184.8.
  const float w = s.x, h = s.y;
  shapes.addPolygon({{w * 0.04f, h * 0.15f},
                     {w * 0.96f, h * 0.15f},
                     {w * 0.98f, h * 0.78f},
                     {w * 0.02f, h * 0.78f}},
                    body);
  const Color glass = Color::rgba8(190, 226, 250);
  for (int i = 0; i < 5; ++i) {
    float x0 = w * (0.08f + 0.15f * static_cast<float>(i));
    shapes.addPolygon({{x0, h * 0.24f},
                       {x0 + w * 0.12f, h * 0.24f},
                       {x0 + w * 0.12f, h * 0.46f},
                       {x0, h * 0.46f}},
                      glass);
  }
  shapes.addPolygon({{w * 0.84f, h * 0.24f},
                     {w * 0.93f, h * 0.24f},
                     {w * 0.93f, h * 0.74f},
                     {w * 0.84f, h * 0.74f}},
                    glass);
  const Color tyre = Color::rgba8(28, 30, 34);
  // Wheel radii come from the height alone, so the wheels stay round whatever the box's
  // proportions. Their lowest point is at 0.93 of the height, inside the box.
  for (float x : {0.2f, 0.78f}) {
    shapes.addCircle({w * x, h * 0.8f}, h * 0.13f, tyre);
    shapes.addCircle({w * x, h * 0.8f}, h * 0.05f, Color::rgba8(160, 164, 170));
  }
}
}  // namespace

const char* reportName(AdFormat format) {
  // There is no default case, so a compiler can warn when a format is added without a name.
  // Rewarded breaks out to the final return, which also gives a value outside the enum a name.
  switch (format) {
    case AdFormat::Banner:
    case AdFormat::SmartBanner:
      return "banner";
    case AdFormat::MediumRectangle:
      return "rectangle";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      break;
  }
  return "rewarded";
}

// ---- formats and read-outs ------------------------------------------------------------------

void LocalAdNetwork::awake() {
  // The seed, name and canvas order are used here once for the generator and the overlay, so they
  // must be set before awake. The delays, lengths and fill rate are read at each use and can
  // change later.
  random_.setSeed(settings.seed);
  GameObject* o = scene().createObject("AdOverlay " + settings.name, &transform());
  layoutOf(*o).stretch();
  auto* c = o->addComponent<Canvas>();
  c->sortOrder = settings.canvasOrder;
  canvas_ = o->handle();
}

void LocalAdNetwork::onDestroy() {
  // Reports still queued are dropped, so no handler runs on behalf of a network that is going
  // away.
  pending_.clear();
}

double LocalAdNetwork::now() const {
  return time().unscaledTime();
}

bool LocalAdNetwork::isLoaded(AdHandle id) const {
  auto it = ads_.find(id);
  // Opening a full-screen advert clears loaded and sets used, so this turns false as soon as the
  // advert is shown, not when it closes.
  return it != ads_.end() && it->second.loaded && !it->second.used;
}

bool LocalAdNetwork::isLoading(AdHandle id) const {
  auto it = ads_.find(id);
  return it != ads_.end() && it->second.loading;
}

bool LocalAdNetwork::onScreen(AdHandle id) const {
  auto it = ads_.find(id);
  if (it == ads_.end()) return false;
  // A full-screen advert has no view of its own in its record; its widgets hang on
  // fullScreenView_, so it is recognised by its handle.
  if (id == fullScreen_) return true;
  return static_cast<bool>(it->second.view);
}

int LocalAdNetwork::shown(AdFormat format) const {
  // The count is kept by report name, so asking for Banner or SmartBanner gives the same total for
  // both.
  auto it = shown_.find(reportName(format));
  return it == shown_.end() ? 0 : it->second;
}

std::string LocalAdNetwork::unitIdOf(AdHandle id) const {
  auto it = ads_.find(id);
  return it == ads_.end() ? std::string() : it->second.unitId;
}

AdPosition LocalAdNetwork::positionOf(AdHandle id) const {
  auto it = ads_.find(id);
  // An unknown handle reads as Top here and as Banner in formatOf, which are also real answers;
  // call exists() first when the difference matters.
  return it == ads_.end() ? AdPosition::Top : it->second.position;
}

AdFormat LocalAdNetwork::formatOf(AdHandle id) const {
  auto it = ads_.find(id);
  return it == ads_.end() ? AdFormat::Banner : it->second.format;
}

double LocalAdNetwork::rewardedSecondsLeft() const {
  // Handles start at 1, so when fullScreen_ is 0 the lookup finds nothing and the result is 0.
  auto it = ads_.find(fullScreen_);
  if (it == ads_.end() || it->second.format != AdFormat::Rewarded || showing_.earned) return 0;
  // With a length of 5 s, an advert opened at 12.0 and read at 14.0 has 3 s left. The clamp covers
  // a read after the time has run out but before an update has marked the reward as earned.
  return std::max(0.0, settings.rewardedLength_s - (now() - showing_.openedAt));
}

// ---- loading --------------------------------------------------------------------------------

void LocalAdNetwork::initialize(std::function<void()> done) {
  // The flag is set at once, so load() is accepted straight after this call; only the completion
  // waits for update().
  initialized_ = true;
  initDone_ = std::move(done);
}

AdHandle LocalAdNetwork::create(AdFormat format, const std::string& unitId, AdPosition position,
                                AdEvents events) {
  AdHandle id = next_++;
  Ad ad;
  ad.format = format;
  ad.unitId = unitId;
  ad.position = position;
  ad.events = std::move(events);
  // Creatives are dealt out in order of creation across all formats. The number stays with the
  // advert, so hiding and showing a view brings back the same creative while the list is
  // unchanged.
  ad.creative = nextCreative_++;
  ads_.emplace(id, std::move(ad));
  return id;
}

void LocalAdNetwork::load(AdHandle id) {
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  Ad& ad = it->second;
  if (!initialized_) {
    // The callback is copied into the queued report. The advert may be destroyed before update()
    // delivers it, so the report must not refer to the record.
    if (auto f = ad.events.failedToLoad) fire([f] { f("not initialised"); });
    return;
  }
  // A repeated call neither restarts a running delay nor replaces a fill that is still unused. A
  // banner never becomes used, so once loaded it keeps its fill.
  if (ad.loading || (ad.loaded && !ad.used)) return;
  ad.loading = true;
  ad.used = false;
  ad.loadDue = now() + settings.loadDelay_s;
}

void LocalAdNetwork::finishLoad(AdHandle id, Ad& ad) {
  ad.loading = false;
  std::string error;
  // Reachability is checked when the delay ends, not when load() was called. An unreachable
  // network draws no random number, so only attempts made while reachable advance the seeded
  // sequence.
  if (!network::reachable()) {
    error = "network unreachable";
  } else if (static_cast<double>(random_.value()) >= settings.fillRate) {
    error = "no fill";
  }
  if (!error.empty()) {
    // A failed load leaves the advert idle and nothing retries it; the caller has to call load()
    // again.
    if (auto f = ad.events.failedToLoad) fire([f, error] { f(error); });
    return;
  }
  ad.loaded = true;
  // The view is built before the report is queued, so a loaded handler already finds a wanted
  // banner on screen.
  refreshView(id, ad);
  if (auto f = ad.events.loaded) fire(f);
}

void LocalAdNetwork::update() {
  // The exchange empties initDone_, so the completion is queued once and not again on later
  // updates.
  if (initDone_) fire(std::exchange(initDone_, {}));
  const double t = now();
  // finishLoad only queues its reports. Calling handlers inside this loop would let them erase
  // adverts from the map being walked.
  for (auto& [id, ad] : ads_) {
    if (ad.loading && t >= ad.loadDue) finishLoad(id, ad);
  }
  tickFullScreen();
  // Reports last: their handlers may change the adverts.
  auto reports = std::move(pending_);
  // The queue is emptied before the handlers run, so anything they fire lands in a fresh list and
  // is delivered on the next update, without disturbing the loop below.
  pending_.clear();
  for (auto& r : reports) r();
}

// ---- views ----------------------------------------------------------------------------------

void LocalAdNetwork::show(AdHandle id) {
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  Ad& ad = it->second;
  if (ad.format == AdFormat::Interstitial || ad.format == AdFormat::Rewarded) {
    // This test comes before the one for a showing advert, so when both apply the caller hears
    // "not loaded".
    if (!ad.loaded || ad.used) {
      if (auto f = ad.events.failedToShow) fire([f] { f("not loaded"); });
      return;
    }
    if (fullScreen_) {
      if (auto f = ad.events.failedToShow) fire([f] { f("another advert is showing"); });
      return;
    }
    openFullScreen(id, ad);
    return;
  }
  // The wish is recorded even when nothing is loaded yet; finishLoad calls refreshView again and
  // the view appears then.
  ad.wantVisible = true;
  refreshView(id, ad);
}

void LocalAdNetwork::hide(AdHandle id) {
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  // A full-screen advert cannot be hidden; it leaves through closeFullScreen() or when its end
  // card runs out.
  if (it->second.format == AdFormat::Interstitial || it->second.format == AdFormat::Rewarded) {
    return;
  }
  it->second.wantVisible = false;
  refreshView(id, it->second);
}

void LocalAdNetwork::destroy(AdHandle id) {
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  if (id == fullScreen_) {
    // The kit keeps a showing advert on screen; only the handle goes.
    it->second.events = {};
    return;
  }
  dropView(it->second);
  ads_.erase(it);
}

void LocalAdNetwork::dropView(Ad& ad) {
  if (GameObject* v = ad.view.get()) v->scene().destroy(v);
  // Clearing the handle straight away lets refreshView see the view as gone and build a new one.
  ad.view = {};
}

void LocalAdNetwork::refreshView(AdHandle, Ad& ad) {
  if (ad.format == AdFormat::Interstitial || ad.format == AdFormat::Rewarded) return;
  // Compares what should be on screen with what is and acts only on a difference, so it can be
  // called after any change of state. Each rebuild counts as another appearance; if no view could
  // be built, the count stays and a later call tries again.
  const bool want = ad.loaded && ad.wantVisible;
  if (want && !ad.view) {
    if (GameObject* v = buildView(ad)) {
      ad.view = v->handle();
      ++shown_[reportName(ad.format)];
    }
  } else if (!want && ad.view) {
    dropView(ad);
  }
}

// ---- full-screen adverts --------------------------------------------------------------------

void LocalAdNetwork::openFullScreen(AdHandle id, Ad& ad) {
  // Spending the fill at opening lets load() fetch the next one for the same handle, even while
  // this one is still on screen.
  ad.used = true;
  ad.loaded = false;
  // The handle and opening time must be set before buildFullScreen, which ends with a
  // tickFullScreen() that reads both.
  fullScreen_ = id;
  showing_ = Showing{now()};
  if (GameObject* v = buildFullScreen(ad)) fullScreenView_ = v->handle();
  ++shown_[reportName(ad.format)];
  if (auto f = ad.events.opening) fire(f);
}

void LocalAdNetwork::tickFullScreen() {
  auto it = ads_.find(fullScreen_);
  if (it == ads_.end()) return;
  Ad& ad = it->second;
  const double elapsed = now() - showing_.openedAt;
  if (ad.format == AdFormat::Interstitial) {
    const bool closable = elapsed >= settings.interstitialCloseAfter_s;
    // The button follows the clock on every tick. With a wait of 3 s and 1.2 s elapsed, the
    // remaining 1.8 rounds up to "2 s" and the button stays hidden.
    if (Button* b = close_.get()) b->gameObject().setActive(closable);
    if (Text* c = countdown_.get()) {
      int left = static_cast<int>(std::ceil(settings.interstitialCloseAfter_s - elapsed));
      c->text = closable ? "" : "You can close this in " + std::to_string(left) + " s";
    }
    return;
  }
  // The earned flag lets this block run once per showing, so the reward is counted and reported a
  // single time however long the end card stays.
  if (!showing_.earned && elapsed >= settings.rewardedLength_s) {
    showing_.earned = true;
    showing_.earnedAt = now();
    ++rewards_;
    if (auto f = ad.events.earnedReward) fire(f);
    if (Text* c = countdown_.get()) c->text = "Reward earned!";
    if (Text* l = closeLabel_.get()) l->text = "CONTINUE";
  }
  if (Image* p = progress_.get()) {
    p->fillAmount = static_cast<float>(std::min(1.0, elapsed / settings.rewardedLength_s));
  }
  if (!showing_.earned) {
    if (Text* c = countdown_.get()) {
      int left = static_cast<int>(std::ceil(settings.rewardedLength_s - elapsed));
      c->text = "Reward in " + std::to_string(std::max(1, left)) + " s";
    }
  } else if (now() - showing_.earnedAt >= settings.endCard_s) {
    // The end card is timed from the tick that granted the reward. With lengths of 5 and 2 s, an
    // advert opened at 10.0 is earned at about 15 and closes at about 17. This must stay the last
    // step, since it clears the widget references used above.
    endFullScreen();
  }
}

void LocalAdNetwork::closeFullScreen() {
  auto it = ads_.find(fullScreen_);
  if (it == ads_.end()) return;
  // Callers can reach this without the button, so the wait is checked again here. A rewarded
  // advert has no such wait: closing it early reports closed with no earnedReward before it.
  if (it->second.format == AdFormat::Interstitial &&
      now() - showing_.openedAt < settings.interstitialCloseAfter_s) {
    return;
  }
  endFullScreen();
}

void LocalAdNetwork::endFullScreen() {
  // The record is looked up before fullScreen_ is reset, because its closed callback is still
  // needed at the end.
  auto it = ads_.find(fullScreen_);
  fullScreen_ = 0;
  if (GameObject* v = fullScreenView_.get()) v->scene().destroy(v);
  fullScreenView_ = {};
  countdown_ = {};
  progress_ = {};
  close_ = {};
  closeLabel_ = {};
  if (it == ads_.end()) return;
  if (auto f = it->second.events.closed) fire(f);
}

// ---- placeholder widgets --------------------------------------------------------------------

const AdCreative& LocalAdNetwork::creativeFor(int index) const {
  static const AdCreative fallback{"citybus", "Drive the city's buses", Color::rgba8(44, 118, 232),
                                   true};
  if (creatives.empty()) return fallback;
  // With 3 creatives, advert number 4 gets index 1. The remainder is taken at each build, so a
  // changed list shows from the next view built.
  return creatives[static_cast<std::size_t>(index) % creatives.size()];
}

GameObject* LocalAdNetwork::buildView(const Ad& ad) {
  GameObject* canvas = canvas_.get();
  if (!canvas) return nullptr;
  const AdCreative& c = creativeFor(ad.creative);
  const bool rect = ad.format == AdFormat::MediumRectangle;
  const Vec2 size = rect                                 ? kRectSize
                    : ad.format == AdFormat::SmartBanner ? kSmartBannerSize
                                                         : kBannerSize;
  // Any position other than BottomLeft is placed at the top.
  const Vec2 at = ad.position == AdPosition::BottomLeft ? anchor::kBottomLeft : anchor::kTop;
  Panel* p = placed::panel(*canvas, rect ? "AdRectangle" : "AdBanner", at, {0, 0}, size, c.colour,
                           rect ? 12.0f : 0.0f);
  p->outlineColor = Color(1, 1, 1, 0.5f);
  p->outlineThickness = 2;
  GameObject& o = p->gameObject();
  placed::text(o, "AdTag", "Ad \xC2\xB7 " + settings.name, 14, anchor::kTopLeft, {8, 4}, {300, 18},
               TextAlign::TopLeft, true, kAdTag);
  if (rect) {
    placed::text(o, "AdHeadline", c.headline, 24, anchor::kTop, {0, 34}, {280, 30},
                 TextAlign::Center, true);
    Text* line = placed::text(o, "AdLine", c.line, 16, anchor::kTop, {0, 70}, {270, 60});
    line->wrap = true;
    if (c.bus) {
      auto* art = makeImage(o, "AdArt", Color(0, 0, 0, 0));
      layoutOf(*art).place(anchor::kBottom, {0, -14}, {220, 100});
      drawBus(*art->gameObject().addComponent<Shapes>(), {220, 100}, c.colour.withAlpha(1));
    }
  } else {
    placed::text(o, "AdHeadline", c.headline, 26, anchor::kLeft, {20, 8}, {size.x * 0.6f, 34},
                 TextAlign::Left, true);
    placed::text(o, "AdLine", c.line, 16, anchor::kLeft, {20, 34}, {size.x * 0.7f, 22},
                 TextAlign::Left);
  }
  return &o;
}

GameObject* LocalAdNetwork::buildFullScreen(const Ad& ad) {
  GameObject* canvas = canvas_.get();
  if (!canvas) return nullptr;
  const AdCreative& c = creativeFor(ad.creative);
  const bool rewarded = ad.format == AdFormat::Rewarded;
  Image* backdrop = placed::cover(*canvas, rewarded ? "AdRewarded" : "AdInterstitial",
                                  Color::rgba8(6, 9, 16, 250));
  GameObject& o = backdrop->gameObject();
  Panel* card = placed::panel(o, "AdCard", anchor::kCentre, {0, 0}, kCardSize, c.colour, 24);
  card->outlineColor = Color(1, 1, 1, 0.35f);
  card->outlineThickness = 3;
  GameObject& k = card->gameObject();
  Panel* tag = placed::panel(k, "AdTagBack", anchor::kTopLeft, {18, 14}, {340, 34},
                             Color::rgba8(10, 12, 18, 200), 10);
  placed::text(tag->gameObject(), "AdTag",
               std::string(rewarded ? "Rewarded video" : "Advert") + " \xC2\xB7 " + settings.name,
               18, anchor::kLeft, {12, 0}, {320, 24}, TextAlign::Left, true, kAdTag);
  placed::text(k, "AdHeadline", c.headline, 54, anchor::kTop, {0, 70}, {980, 70}, TextAlign::Center,
               true);
  Text* line = placed::text(k, "AdLine", c.line, 26, anchor::kTop, {0, 150}, {900, 70});
  line->wrap = true;
  // The image is fully transparent and only gives the Shapes a placed box; the drawing coordinates
  // below assume its 520 x 220 size.
  auto* art = makeImage(k, "AdArt", Color(0, 0, 0, 0));
  layoutOf(*art).place(anchor::kCentre, {0, 60}, {520, 220});
  Shapes* shapes = art->gameObject().addComponent<Shapes>();
  if (c.bus) {
    drawBus(*shapes, {520, 220}, Color::rgba8(250, 250, 250));
  } else {
    // A road running into the distance: the modes are about driving.
    shapes->addPolygon({{200, 10}, {320, 10}, {500, 210}, {20, 210}}, Color::rgba8(52, 56, 64));
    for (int i = 0; i < 4; ++i) {
      // The dashes grow towards the viewer: the first starts at y = 30 and is 6 wide, the last at
      // y = 174 and is 24 wide. All are centred on x = 260, the middle of the road.
      float y = 30.0f + 48.0f * static_cast<float>(i);
      float hw = 3.0f + 3.0f * static_cast<float>(i);
      shapes->addPolygon({{260 - hw, y}, {260 + hw, y}, {260 + hw, y + 24}, {260 - hw, y + 24}},
                         Color::rgba8(250, 214, 64));
    }
  }
  countdown_ = placed::text(k, "AdCountdown", "", 28, anchor::kBottomLeft, {30, -30}, {600, 40},
                            TextAlign::Left, true);
  Button* close =
      placed::button(k, "AdClose", rewarded ? "CLOSE" : "CLOSE  \xC3\x97", Color::rgba8(20, 24, 32),
                     anchor::kBottomRight, {-30, -24}, {240, 60});
  close->onClick.addListener([this] { closeFullScreen(); });
  close_ = close;
  // Kept so that tickFullScreen can change the label to CONTINUE once the reward is earned.
  closeLabel_ = close->gameObject().getComponentInChildren<Text>();
  if (!rewarded) close->gameObject().setActive(false);  // comes up after the wait
  if (rewarded) {
    Panel* track = placed::panel(k, "AdProgressTrack", anchor::kBottom, {0, -100}, {980, 10},
                                 Color::rgba8(10, 12, 18, 160), 5);
    Image* bar = makeImage(track->gameObject(), "AdProgress", kAdTag);
    layoutOf(*bar).stretch();
    bar->cornerRadius = 5;
    bar->fillAmount = 0;
    // An interstitial leaves progress_ empty, and tickFullScreen then skips the bar.
    progress_ = bar;
    placed::text(k, "AdHint", "Close before the end and there is no reward", 18,
                 anchor::kBottomRight, {-30, -116}, {520, 24}, TextAlign::Right, false,
                 Color(1, 1, 1, 0.8f));
  }
  // Fills in the countdown now, so the card does not appear with an empty label until the next
  // update.
  tickFullScreen();
  return &o;
}

}  // namespace platform
