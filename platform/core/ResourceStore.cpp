/*
 * Stores templates and texts by name in maps. Each template has its own heap allocation, so
 * references given out survive later insertions, while LoadText returns a copy that later changes
 * do not touch.
 */
#include "platform/core/ResourceStore.h"

namespace platform::core {

const Template& ResourceStore::AddTemplate(std::string name, Template::Builder builder) {
  auto it = templates_.find(name);
  if (it != templates_.end()) {
    *it->second = Template(name, std::move(builder));  // same address: fields that hold it stay valid
    return *it->second;
  }
  // The name is copied here because it is still needed as the map key below.
  auto t = std::make_unique<Template>(name, std::move(builder));
  auto& ref = *t;
  templates_.emplace(std::move(name), std::move(t));
  return ref;
}

const Template* ResourceStore::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

void ResourceStore::AddText(std::string name, std::string text) {
  texts_[std::move(name)] = std::move(text);
}

std::optional<std::string> ResourceStore::LoadText(std::string_view name) const {
  auto it = texts_.find(name);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform::core
