#pragma once
// The report fields of the advert networks: ads_shown (adverts that came on screen, by format:
// banner, rectangle, interstitial, rewarded) and rewards_earned (rewarded adverts watched to
// the end), summed over both networks.

namespace app {

class Report;

void addAdvertReport(Report& report);

}  // namespace app
