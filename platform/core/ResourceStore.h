#pragma once
// Named resources the content registers at start: object templates and text
// files. Adding a template under a name already used replaces it in place, so
// fields that hold the old one see the new one.
#include "platform/core/Template.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

class ResourceStore {
 public:
  const Template& AddTemplate(std::string name, Template::Builder builder);
  const Template* FindTemplate(std::string_view name) const;
  void AddText(std::string name, std::string text);
  std::optional<std::string> LoadText(std::string_view name) const;

 private:
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace platform::core
