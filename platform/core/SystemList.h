#pragma once
// The engine's systems, one per type, visited in ascending `priority` (equal
// priorities in the order they were added) at the fixed points of the frame.
// Owns them; they go when the list is cleared or destroyed.
#include "platform/core/EngineSystem.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace platform::core {

class SystemList {
 public:
  EngineSystem* Find(std::type_index type) const;
  void Add(std::type_index type, std::unique_ptr<EngineSystem> system);
  // Visits a copy of the order: a system may create another while running.
  void ForEach(const std::function<void(EngineSystem&)>& fn);
  // Forgets the order, then destroys the systems.
  void Clear();

 private:
  std::map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> order_;
  std::deque<std::vector<EngineSystem*>> passes_;  // ForEach's copies, one per depth (stable addresses)
  size_t depth_ = 0;
};

}  // namespace platform::core
