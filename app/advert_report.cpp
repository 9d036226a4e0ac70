/*
 * Hands the report one callback that sums both advert controllers' counts, skipping a controller
 * or network that does not exist.
 */
#include "app/advert_report.h"

#include "app/report.h"
#include "game/services/primary_ad_controller.h"
#include "game/services/secondary_ad_controller.h"
#include "platform/services/advert_network.h"

namespace app {

void addAdvertReport(Report& report) {
  report.add([](nlohmann::json& j) {
    // Starting at 0 keeps all four formats listed when nothing was shown; 2 banners in one network
    // and 3 in the other give 5.
    nlohmann::json shown = {{"banner", 0}, {"rectangle", 0}, {"interstitial", 0}, {"rewarded", 0}};
    int rewards = 0;
    auto add = [&](const platform::LocalAdNetwork* n) {
      if (!n) return;
      for (const auto& [format, count] : n->shownCounts()) {
        shown[format] = shown.value(format, 0) + count;
      }
      rewards += n->rewardsEarned();
    };
    if (PrimaryAdController* p = PrimaryAdController::Instance) add(p->network.get());
    if (SecondaryAdController* s = SecondaryAdController::Instance) add(s->network.get());
    j["ads_shown"] = shown;
    j["rewards_earned"] = rewards;
  });
}

}  // namespace app
