#include "platform/services/placement_network.h"

#include <utility>

#include "platform/services/reachability.h"

namespace platform {

void PlacementAdNetwork::initialise(const std::string& gameId, bool testMode) {
  ++attempts_;
  if (!network::reachable()) return;
  gameId_ = gameId;
  testMode_ = testMode;
  initialize();
}

bool PlacementAdNetwork::isReady() const {
  for (const auto& [name, slot] : slots_) {
    if (isLoaded(slot.ad)) return true;
  }
  return false;
}

bool PlacementAdNetwork::isReady(const std::string& placement) const {
  auto it = slots_.find(placement);
  return it != slots_.end() && isLoaded(it->second.ad);
}

void PlacementAdNetwork::load(const std::string& placement) {
  auto format = placements.find(placement);
  if (format == placements.end()) return;
  Slot& slot = slots_[placement];
  if (isLoaded(slot.ad) || isLoading(slot.ad)) return;
  // The advert on screen stays until it closes; only a spent one that is gone is dropped.
  if (slot.ad && slot.ad != fullScreenAd()) LocalAdNetwork::destroy(slot.ad);
  auto state = std::make_shared<ShowState>();
  AdEvents events;
  events.earnedReward = [state] { state->finished = true; };
  events.closed = [state] {
    auto done = std::exchange(state->result, {});
    if (done) done(state->finished ? ShowResult::Finished : ShowResult::Skipped);
  };
  events.failedToShow = [state](const std::string&) {
    auto done = std::exchange(state->result, {});
    if (done) done(ShowResult::Failed);
  };
  slot.state = state;
  slot.ad = create(format->second, placement, AdPosition::Top, std::move(events));
  LocalAdNetwork::load(slot.ad);
}

void PlacementAdNetwork::show(const std::string& placement,
                              std::function<void(ShowResult)> result) {
  auto it = slots_.find(placement);
  if (it == slots_.end() || !isLoaded(it->second.ad)) {
    if (result) result(ShowResult::Failed);
    return;
  }
  it->second.state->result = std::move(result);
  // An interstitial that runs to its close counts as finished.
  it->second.state->finished = formatOf(it->second.ad) == AdFormat::Interstitial;
  LocalAdNetwork::show(it->second.ad);
}

}  // namespace platform
