#pragma once
// The button to the privacy policy: asks the host "SetPolicy" (answered with
// "setPolicy") whether to show it; a click asks the host to open the page
// ("Policy"). See PublisherPageButton.
#include "game/ads/PublisherPageButton.h"
#include "platform/core/ComponentType.h"

namespace game::ads {

class PolicyManager : public PublisherPageButton {
 public:
  static void Describe(platform::core::TypeBuilder<PolicyManager>& t) {
    t.Name("PolicyManager");
    t.Method("setPolicy", &PolicyManager::setPolicy);
    t.Method("Policy", &PolicyManager::Policy);
  }

  PolicyManager() : PublisherPageButton({"SetPolicy", "setPolicy", "Policy", "隐私政策检测器已就绪"}) {}

  void setPolicy(const std::string& value) { Answer(value); }
  void SetPolicy(const std::string& objectName, const std::string& method, const std::string& value) {
    Request(objectName, method, value);
  }
  void Policy() { Open(); }
};

}  // namespace game::ads
