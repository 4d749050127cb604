#pragma once
// The city's heads-up display: shows the game's state on the HUD widgets and
// carries the button handlers. Hooks: OnCreate (Instance), OnFirstFrame.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class GameObject;
}
namespace platform::ui {
class Image;
class Label;
}  // namespace platform::ui

namespace game::ui {

class UIManager : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<UIManager>& t) { t.Name("UIManager"); }
  static UIManager* Instance() { return instance_.get(); }

  platform::core::Ref<platform::ui::Label> wantedText;
  platform::core::Ref<platform::ui::Label> moneyText;
  platform::core::Ref<platform::core::GameObject> slowMoTxt;
  platform::core::Ref<platform::ui::Image> SlowMoBTN;

  void OnCreate() override { instance_ = platform::core::RefTo(this); }
  void OnFirstFrame() override;

  // The balance as plain digits followed by "$".
  void UpdateMoneyText();
  // The wanted level followed by "/5".
  void UpdateWantedText(int v);
  // Slow motion on: the button tinted yellow and its caption shown; off:
  // white and hidden.
  void HighlightSlowMo(bool hl);

 private:
  static platform::core::Ref<UIManager> instance_;
};

}  // namespace game::ui
