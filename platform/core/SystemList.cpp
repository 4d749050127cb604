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
  auto order = order_;  // a system may create another while running
  for (EngineSystem* s : order) fn(*s);
}

void SystemList::Clear() {
  order_.clear();
  systems_.clear();
}

}  // namespace platform::core
