#pragma once
// The customer-service e-mail line. Whenever its object is enabled it asks
// the host ("SetEmail", answered with "setEmail" to this object's name) what
// to show: "-1" hides the line; a mailbox name makes the label read
// "客服邮箱：" + name + the publisher's mail domain. The line is not
// clickable: a button on the same object is switched off.
//
// Hooks: OnEnable. Expects a platform::ui::Label in `EmailNum` (the scene
// sets it, or Reset takes the first label below the object); without one the
// answer only hides or does nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform::ui {
class Label;
}

namespace game::ads {

class EmailManager : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<EmailManager>& t);

  std::string TestValue = "-1";
  // Appended to the mailbox name, "@" included; starts as DefaultMailDomain().
  std::string mailDomain;

  EmailManager();

  void OnEnable() override;
  // The host's answer.
  void setEmail(const std::string& value);
  // The request: host call form 2 "SetEmail" with these three strings.
  void SetEmail(const std::string& objectName, const std::string& method, const std::string& value);
  // The scene tool's reset: announces itself and takes the first label below
  // its object when `EmailNum` is empty.
  void Reset();

  platform::ui::Label* emailNum() const { return EmailNum.get(); }
  void SetEmailNum(platform::ui::Label* label);

  // Host call forms 1 and 2, kept by this component for its own use.
  static void ShowAD(const std::string& method);
  static void ShowAD(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                     const std::string& value);

  // The publisher's mail domain new managers start with (a setting; the app
  // may change it before the scenes are built).
  static const std::string& DefaultMailDomain();
  static void SetDefaultMailDomain(std::string domain);

 private:
  platform::core::Ref<platform::ui::Label> EmailNum;
};

}  // namespace game::ads
