#pragma once
// A list of listeners, the interface's equivalent of a serialised event: scene builders add
// handlers, widgets invoke them. Listeners may add or remove listeners (or destroy objects)
// while the event runs; changes take effect from the next invocation.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for removeListener.
  int addListener(Listener fn) {
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void invoke(Args... args) const {
    auto copy = listeners_;  // a listener may change the list
    for (auto& e : copy) {
      if (e.fn) e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 0;
};

}  // namespace platform
