#pragma once
// The second network's kind of kit: adverts by placement name instead of handles. A placement
// is configured as an interstitial or a rewarded advert; initialise() takes the game id and the
// test-mode flag; show() with a result callback reports how a showing ended: Finished (watched
// to the end), Skipped (closed early) or Failed (nothing to show). A placement's next advert
// loads when asked (load()).
//
// It is a LocalAdNetwork (same loading, placeholders and waits) with its own settings.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/advert_network.h"

namespace platform {

enum class ShowResult { Failed, Skipped, Finished };

class PlacementAdNetwork : public LocalAdNetwork {
 public:
  // Placement names and their formats (Interstitial or Rewarded), set in scene set-up.
  std::map<std::string, AdFormat> placements;

  // Fails (stays uninitialised) while the network is unreachable.
  void initialise(const std::string& gameId, bool testMode);
  bool isInitialised() const { return initialized(); }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }
  int initialiseAttempts() const { return attempts_; }

  bool isReady() const;  // any placement
  bool isReady(const std::string& placement) const;
  void load(const std::string& placement);
  void show(const std::string& placement, std::function<void(ShowResult)> result = {});

 private:
  // How one advert's showing ends; shared with its report handlers, so an advert replaced by
  // the next load while it is on screen still reports its result.
  struct ShowState {
    std::function<void(ShowResult)> result;
    bool finished = false;
  };
  struct Slot {
    AdHandle ad = 0;
    std::shared_ptr<ShowState> state;
  };
  std::map<std::string, Slot> slots_;
  std::string gameId_;
  bool testMode_ = false;
  int attempts_ = 0;
};

}  // namespace platform
