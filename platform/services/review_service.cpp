#include "platform/services/review_service.h"

#include "platform/services/reachability.h"

namespace platform {

ReviewManager::ReviewManager(std::string storePage, Opener opener)
    : storePage_(std::move(storePage)), opener_(std::move(opener)) {}

void ReviewManager::requestReviewFlow(
    const std::function<void(std::optional<ReviewInfo>, std::string)>& done) {
  if (!done) return;
  if (!network::reachable()) {
    done(std::nullopt, "the store cannot be reached");
    return;
  }
  done(ReviewInfo{nextId_++}, "");
}

void ReviewManager::launchReviewFlow(const ReviewInfo& info) {
  if (info.id <= lastLaunched_ || info.id >= nextId_) return;  // used, or never prepared
  lastLaunched_ = info.id;
  if (launched_ >= quotaPerRun) return;
  ++launched_;
  if (opener_ && !storePage_.empty()) opener_(storePage_);
}

}  // namespace platform
