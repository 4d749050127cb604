#pragma once
// The button to the publisher's other games: asks the host "SetMoreGame"
// (answered with "setMoreGame") whether to show it; a click asks the host to
// open the page ("MoreGame"). See PublisherPageButton.
#include "game/ads/PublisherPageButton.h"
#include "platform/core/ComponentType.h"

namespace game::ads {

class MoreGameManager : public PublisherPageButton {
 public:
  static void Describe(platform::core::TypeBuilder<MoreGameManager>& t) {
    t.Name("MoreGameManager");
    t.Method("setMoreGame", &MoreGameManager::setMoreGame);
    t.Method("MoreGame", &MoreGameManager::MoreGame);
  }

  MoreGameManager() : PublisherPageButton({"SetMoreGame", "setMoreGame", "MoreGame", "更多精彩检测器已就绪"}) {}

  void setMoreGame(const std::string& value) { Answer(value); }
  void SetMoreGame(const std::string& objectName, const std::string& method, const std::string& value) {
    Request(objectName, method, value);
  }
  void MoreGame() { Open(); }
};

}  // namespace game::ads
