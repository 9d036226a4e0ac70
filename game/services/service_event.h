#pragma once
// A static event without arguments, as the advert adapters raise them: listeners subscribe
// with a token and unsubscribe with it. Raising calls a copy of the list, so a listener may
// subscribe or unsubscribe (itself too) while it runs.

#include <functional>
#include <utility>
#include <vector>

class ServiceEvent {
 public:
  using Listener = std::function<void()>;
  int subscribe(Listener fn) {
    listeners_.emplace_back(next_, std::move(fn));
    return next_++;
  }
  void unsubscribe(int token) {
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
  }
  bool hasListeners() const { return !listeners_.empty(); }
  void raise() const {
    auto copy = listeners_;
    for (auto& l : copy) {
      if (l.second) l.second();
    }
  }
  void clear() { listeners_.clear(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};
