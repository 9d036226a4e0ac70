#pragma once
// The store's in-app review prompt. requestReviewFlow answers through its callback (at once in
// the stand-in) with a prepared flow, or with an error when the store cannot be reached;
// launchReviewFlow with a prepared flow hands the game's store page to the page opener (the
// desktop has no prompt of its own, so the store page stands in for it). Whether a prompt is
// really shown is the store's business and the caller is never told: like a real store, which
// rations the prompt, the stand-in shows it at most quotaPerRun times a run, so finishing route
// after route does not open the store page each time.

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct ReviewInfo {
  int id = 0;
};

class ReviewManager {
 public:
  using Opener = std::function<void(const std::string& address)>;
  ReviewManager(std::string storePage, Opener opener);

  // error is empty on success.
  void requestReviewFlow(
      const std::function<void(std::optional<ReviewInfo>, std::string error)>& done);
  // A flow is used once.
  void launchReviewFlow(const ReviewInfo& info);
  int quotaPerRun = 1;
  int prepared() const { return nextId_ - 1; }
  int launched() const { return launched_; }

 private:
  std::string storePage_;
  Opener opener_;
  int nextId_ = 1;
  int lastLaunched_ = 0;
  int launched_ = 0;
};

}  // namespace platform
