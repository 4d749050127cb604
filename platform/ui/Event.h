#pragma once
// A list of listeners a widget calls when something happens to it (a click,
// a new value). Listeners added or removed while the event runs take effect
// on the next call.
#include <functional>
#include <vector>

namespace platform::ui {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns a token for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextToken_, std::move(listener)});
    return nextToken_++;
  }
  void RemoveListener(int token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& e : copy)
      if (e.listener) e.listener(args...);
  }

 private:
  struct Entry {
    int token;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextToken_ = 1;
};

}  // namespace platform::ui
