#include "platform/core/SystemList.h"

#include <algorithm>

namespace platform::core {

EngineSystem* SystemList::Find(std::type_index type) const {
  auto it = systems_.find(type);
  return it == systems_.end() ? nullptr : it->second.get();
}

void SystemList::Add(std::type_index type, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_.emplace(type, std::move(system));
  order_.push_back(raw);
  std::stable_sort(order_.begin(), order_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->priority() < b->priority(); });
}

void SystemList::ForEach(const std::function<void(EngineSystem&)>& fn) {
  // A system may create another while running: the pass visits a copy, kept
  // per nesting depth so its storage is reused frame to frame.
  if (passes_.size() <= depth_) passes_.emplace_back();
  std::vector<EngineSystem*>& pass = passes_[depth_];
  pass.assign(order_.begin(), order_.end());
  ++depth_;
  struct Leave {
    size_t& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  for (EngineSystem* s : pass) fn(*s);
}

void SystemList::Clear() {
  order_.clear();
  systems_.clear();
}

}  // namespace platform::core
