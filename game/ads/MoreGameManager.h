#pragma once
// The button to the publisher's other games. Whenever its object is enabled it asks the host
// ("SetMoreGame", answered with "setMoreGame" to this object's name) whether to
// show it: "-1" hides the button, any other answer keeps it. A click asks
// the host to open the page ("MoreGame").
//
// Hooks: OnEnable (the request every time; the click listener on the first
// enabling only). Expects a platform::ui::Button on its object for clicks.
#include "platform/core/Component.h"

#include <string>

namespace game::ads {

class MoreGameManager : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<MoreGameManager>& t);

  std::string TestValue = "-1";

  void OnEnable() override;
  // The host's answer.
  void setMoreGame(const std::string& value);
  // The request: host call form 2 "SetMoreGame" with these three strings.
  void SetMoreGame(const std::string& objectName, const std::string& method, const std::string& value);
  // The click action: host call form 1 "MoreGame".
  void MoreGame();
  // The scene tool's reset: announces itself in the log.
  void Reset();

  bool firstEnable() const { return FirstEnable; }

  // Host call forms 1 and 2, kept by this component for its own use.
  static void ShowAD(const std::string& method);
  static void ShowAD(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                     const std::string& value);

 private:
  bool FirstEnable = false;
};

}  // namespace game::ads
