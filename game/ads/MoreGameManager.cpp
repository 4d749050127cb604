/*
 * Lets the host hide the button to the publisher's other games, and asks it to open that page on a
 * tap. Every enabling sends a request with this object's name and "setMoreGame", so the answer can
 * find its way back by name. The answer either hides the object or changes nothing; a tap goes
 * through MoreGame to the one-string host call.
 */
#include "game/ads/MoreGameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"

namespace game::ads {

void MoreGameManager::Describe(platform::core::TypeBuilder<MoreGameManager>& t) {
  t.Name("MoreGameManager");
  t.Method("setMoreGame", &MoreGameManager::setMoreGame);
  t.Method("MoreGame", &MoreGameManager::MoreGame);
}

void MoreGameManager::OnEnable() {
  SetMoreGame(gameObject().name(), "setMoreGame", TestValue);
  // The request above repeats on every enabling, but the listener is added once: a second one
  // would make a single tap ask for the page twice.
  if (FirstEnable) return;
  FirstEnable = true;
  if (auto* button = GetComponent<platform::ui::Button>()) {
    button->onClick.AddListener([self = platform::core::RefTo(this)] {
      if (self) self->MoreGame();
    });
  }
}

void MoreGameManager::setMoreGame(const std::string& value) {
  if (value != "-1") return;
  platform::core::Log::Line(gameObject().name() + "隐藏");
  gameObject().SetActive(false);
}

void MoreGameManager::SetMoreGame(const std::string& objectName, const std::string& method, const std::string& value) {
  ShowAD("SetMoreGame", objectName, method, value);
}

void MoreGameManager::MoreGame() {
  ShowAD("MoreGame");
}

void MoreGameManager::Reset() {
  platform::core::Log::Line("更多精彩检测器已就绪");
}

void MoreGameManager::ShowAD(const std::string& method) {
  platform::host::Host::Current().Call(method);
}

void MoreGameManager::ShowAD(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                             const std::string& value) {
  platform::host::Host::Current().Call(method, objectName, answerMethod, value);
}

}  // namespace game::ads
