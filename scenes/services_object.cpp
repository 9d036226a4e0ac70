/*
 * Sets up the long-lived services on one "PkgManager" object in the engine's persistent scene. The
 * advert settings are read once into a local record and handed out from there to the two networks,
 * their controllers and the older holder. Order matters: the blocked-device list is in place and
 * flushed before the advert components are added, each network exists before the controller that
 * points at it, and a last flush comes before the object is returned. An unreadable settings or
 * links file does not stop the build, as the helpers catch the exception and hand back defaults or
 * an empty page.
 */
#include "scenes/services_object.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "game/menu/menu_links.h"
#include "game/services/ads_managers.h"
#include "game/services/analytics.h"
#include "game/services/device_manager.h"
#include "game/services/logs_manager.h"
#include "game/services/my_pkg_manager.h"
#include "game/services/notifications.h"
#include "game/services/persistent_ads_manager.h"
#include "game/services/primary_ad_controller.h"
#include "game/services/secondary_ad_controller.h"
#include "game/services/store_pages.h"
#include "game/state/settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/notification_service.h"
#include "platform/services/placement_network.h"
#include "platform/services/review_service.h"

namespace scenes {

namespace {

using platform::AdCreative;
using platform::Color;

// What the placeholder adverts advertise: the game's other modes and its buses.
std::vector<AdCreative> creatives() {
  return {
      {"Free drive on the highway", "No clock, no stops: just you, the bus and the open road.",
       Color::rgba8(38, 112, 196), false},
      {"City Bus", "4 gears - quick away from the stops. Yours from the first route.",
       Color::rgba8(214, 64, 52), true},
      {"Challenge mode", "Beat the clock, keep to the rules, overtake with care.",
       Color::rgba8(196, 120, 24), false},
      {"Low-floor Bus", "3 gears - the easiest bus to steer through the old town.",
       Color::rgba8(40, 150, 92), true},
      {"Parking: 30 courses", "Back the bus into the bay without a scratch.",
       Color::rgba8(110, 72, 180), false},
      {"Coach", "Long and fast - made for the highway. Unlock it in the showroom.",
       Color::rgba8(30, 128, 150), true},
      {"Endless highway", "How far can you drive before the traffic wins?",
       Color::rgba8(160, 52, 120), false},
  };
}

// The settings record, or its defaults when it cannot be read (the start-up check reports a
// bad file on its own).
AdvertSettings advertSettings(std::vector<std::string>* blocked) {
  // If Instance() throws, `blocked` is not written, so the caller's list keeps what it held before
  // the call. A null `blocked` means the caller wants the adverts alone.
  try {
    Settings& s = Settings::Instance();
    if (blocked) *blocked = s.AdsBlockedDevices;
    return s.Adverts;
  } catch (const std::exception&) {
    return AdvertSettings{};
  }
}

// The rating prompt's store address from links.json. A failed load ends here with a warning and an
// empty string, so that it cannot stop the remaining services from being made.
std::string ownStorePage() {
  try {
    return MenuLinks::load(Settings::assetDirectory() / "links.json").ownPage();
  } catch (const std::exception& e) {
    platform::log::warning(std::string("rating prompt without a store page: ") + e.what());
    return {};
  }
}

// `fill` is tested for presence, not for its value: an override of 0 really gives a fill rate of
// 0, while an empty one keeps the network's own rate from the settings.
platform::AdNetworkSettings networkSettings(const AdNetworkSettings& s, std::optional<double> fill,
                                            std::uint64_t seed, int order) {
  platform::AdNetworkSettings n;
  n.name = s.name;
  n.loadDelay_s = s.loadDelay_s;
  n.fillRate = fill ? *fill : s.fillRate;
  n.seed = seed;
  n.canvasOrder = order;
  return n;
}

}  // namespace

// Short form for a caller with no fill-rate override: adFill stays empty, so each network uses the
// rate in its settings.
platform::GameObject* buildServicesObject(platform::Engine& engine,
                                          const std::filesystem::path& dataDirectory) {
  return buildServicesObject(engine, ServicesOptions{dataDirectory, std::nullopt});
}

// Makes a new object on each call and does not look for an earlier one, so a second call would
// double the services.
platform::GameObject* buildServicesObject(platform::Engine& engine,
                                          const ServicesOptions& options) {
  std::vector<std::string> blocked;
  const AdvertSettings ads = advertSettings(&blocked);
  platform::GameObject* o = engine.persistentScene().createObject("PkgManager");
  o->addComponent<LogsManager>()->enableLogs = true;
  // First: the advert components made after it see the switch.
  o->addComponent<DeviceManager>()->deviceList = blocked;
  // Flushed here, with the device list already assigned, because the advert components below must
  // find DeviceManager in place.
  engine.persistentScene().flushPending();

  // The networks' own generators follow the run's seed, apart from the game's.
  const std::uint64_t seed = engine.random().seed();
  auto* first = o->addComponent<platform::LocalAdNetwork>();
  // The two masks differ, so one run seed gives each network its own seed: run seed 0 becomes
  // 0xA5A5A5A5 here and 0x5A5A5A5A for the second. The same run seed gives the same pair again.
  first->settings = networkSettings(ads.primary, options.adFill, seed ^ 0xA5A5A5A5u, 900);
  first->creatives = creatives();
  auto* second = o->addComponent<platform::PlacementAdNetwork>();
  second->settings = networkSettings(ads.secondary, options.adFill, seed ^ 0x5A5A5A5Au, 901);
  second->creatives = creatives();
  // Starts the second network at the fourth advert, "Low-floor Bus", while the first starts at
  // "Free drive on the highway", so their lists are not in step. The list must keep at least three
  // entries for this offset to be valid.
  std::rotate(second->creatives.begin(), second->creatives.begin() + 3, second->creatives.end());

  auto* primary = o->addComponent<PrimaryAdController>();
  primary->network = first;
  primary->bannerId = ads.bannerId;
  primary->bannerIdAlternative = ads.bannerIdAlternative;
  primary->rectId = ads.rectId;
  primary->rectIdAlternative = ads.rectIdAlternative;
  primary->intersitialId = ads.interstitialId;
  primary->rewardedId = ads.rewardedId;
  primary->sampleBannerId = ads.sampleBannerId;
  primary->sampleInterstitialId = ads.sampleInterstitialId;
  primary->sampleRewardedId = ads.sampleRewardedId;
  primary->testDeviceId = ads.testDeviceId;
  auto* secondary = o->addComponent<SecondaryAdController>();
  secondary->network = second;
  secondary->adsGameId = ads.gameId;
  secondary->defaultAdsGameId = ads.defaultGameId;

  auto* manager = o->addComponent<MyPkgManager>();
  // The review manager gets the opening of a page as a callback, which keeps store_pages out of
  // the platform code. The address may be empty when links.json could not be read.
  manager->reviewManager = std::make_shared<platform::ReviewManager>(
      ownStorePage(), [](const std::string& address) { store_pages::open(address); });
  // The holder takes its own copy of ids that the two controllers also received, so a new id has
  // to be passed on in both places.
  auto* holder = o->addComponent<PersistentAdsManager>();
  holder->Mode = ads.mode;
  holder->isTestAds = ads.isTestAds;
  holder->bannerId = ads.bannerId;
  holder->interstitialId = ads.interstitialId;
  holder->rewardedId = ads.rewardedId;
  holder->secondaryGameId = ads.gameId;
  holder->sampleBannerId = ads.sampleBannerId;
  holder->sampleInterstitialId = ads.sampleInterstitialId;
  holder->sampleRewardedId = ads.sampleRewardedId;
  holder->sampleGameId = ads.defaultGameId;
  o->addComponent<AdsManagers>();

  // One recorder is shared by the kit, its init component and the engine's analytics, so their
  // events go through the same object. It lives until the last of them lets go.
  auto recorder = std::make_shared<platform::AnalyticsRecorder>(options.dataDirectory);
  auto* kit = o->addComponent<AnalyticsKitInit>();
  kit->recorder = recorder;
  kit->kit = std::make_shared<platform::AnalyticsKit>(recorder);
  o->addComponent<AnalyticsManager>()->engineAnalytics =
      std::make_shared<platform::EngineAnalytics>(recorder);
  o->addComponent<Notifications>()->center =
      std::make_shared<platform::NotificationCenter>(options.dataDirectory);

  engine.persistentScene().flushPending();  // the services exist before the first scene wakes
  return o;
}

}  // namespace scenes
