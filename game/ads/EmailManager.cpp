/*
 * Shows a support mail address that the host supplies. Each enabling sends the host this object's
 * name and the name of the method to answer; the answer arrives in setEmail, which either hides
 * the object or writes the address to the label. The text after the value comes from mailDomain,
 * which starts out as the shared default.
 */
#include "game/ads/EmailManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace game::ads {

namespace {

// A static inside a function exists from its first use, whatever the order in which other statics
// are set up.
std::string& DomainSetting() {
  static std::string domain = "@citygame.example";
  return domain;
}

}  // namespace

void EmailManager::Describe(platform::core::TypeBuilder<EmailManager>& t) {
  t.Name("EmailManager");
  // Has to match the method name that OnEnable sends to the host.
  t.Method("setEmail", &EmailManager::setEmail);
}

EmailManager::EmailManager() : mailDomain(DefaultMailDomain()) {}

void EmailManager::OnEnable() {
  SetEmail(gameObject().name(), "setEmail", TestValue);
  if (auto* button = GetComponent<platform::ui::Button>()) button->SetEnabled(false);
}

void EmailManager::setEmail(const std::string& value) {
  // "-1" is the answer for having no address to show.
  if (value == "-1") {
    platform::core::Log::Line(gameObject().name() + "隐藏");
    gameObject().SetActive(false);
    return;
  }
  // The domain brings its own "@", so the value is only the part before it.
  if (auto* label = EmailNum.get()) label->SetText("客服邮箱：" + value + mailDomain);
}

void EmailManager::SetEmail(const std::string& objectName, const std::string& method, const std::string& value) {
  ShowAD("SetEmail", objectName, method, value);
}

void EmailManager::Reset() {
  platform::core::Log::Line("邮箱检测器已就绪");
  // A label that is already set is kept.
  if (!EmailNum) SetEmailNum(GetComponentInChildren<platform::ui::Label>(true));
}

void EmailManager::SetEmailNum(platform::ui::Label* label) {
  EmailNum = platform::core::RefTo(label);
}

void EmailManager::ShowAD(const std::string& method) {
  platform::host::Host::Current().Call(method);
}

void EmailManager::ShowAD(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                          const std::string& value) {
  platform::host::Host::Current().Call(method, objectName, answerMethod, value);
}

const std::string& EmailManager::DefaultMailDomain() {
  return DomainSetting();
}

void EmailManager::SetDefaultMailDomain(std::string domain) {
  DomainSetting() = std::move(domain);
}

}  // namespace game::ads
