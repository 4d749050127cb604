/*
 * Lets the host hide the privacy policy button, and asks it to open the policy on a tap. The
 * request names this object and "setPolicy", which Describe registers under the same text; the two
 * must stay equal for the answer to arrive. An answer other than "-1" leaves the object as it is.
 */
#include "game/ads/PolicyManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"

namespace game::ads {

void PolicyManager::Describe(platform::core::TypeBuilder<PolicyManager>& t) {
  t.Name("PolicyManager");
  t.Method("setPolicy", &PolicyManager::setPolicy);
  t.Method("Policy", &PolicyManager::Policy);
}

void PolicyManager::OnEnable() {
  SetPolicy(gameObject().name(), "setPolicy", TestValue);
  if (FirstEnable) return;
  // Set before the button is looked up, so an object without a Button is not searched again on
  // later enablings.
  FirstEnable = true;
  if (auto* button = GetComponent<platform::ui::Button>()) {
    // The listener holds a reference and tests it at the tap, as the component may be gone by
    // then.
    button->onClick.AddListener([self = platform::core::RefTo(this)] {
      if (self) self->Policy();
    });
  }
}

void PolicyManager::setPolicy(const std::string& value) {
  if (value != "-1") return;
  platform::core::Log::Line(gameObject().name() + "隐藏");
  gameObject().SetActive(false);
}

void PolicyManager::SetPolicy(const std::string& objectName, const std::string& method, const std::string& value) {
  ShowAD("SetPolicy", objectName, method, value);
}

void PolicyManager::Policy() {
  ShowAD("Policy");
}

void PolicyManager::Reset() {
  platform::core::Log::Line("隐私政策检测器已就绪");
}

void PolicyManager::ShowAD(const std::string& method) {
  platform::host::Host::Current().Call(method);
}

void PolicyManager::ShowAD(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                           const std::string& value) {
  platform::host::Host::Current().Call(method, objectName, answerMethod, value);
}

}  // namespace game::ads
