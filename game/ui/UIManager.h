#pragma once
// The city's heads-up display: shows the game's state on the HUD widgets and
// carries the button handlers. Hooks: OnCreate (Instance), OnFirstFrame.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform::animation {
class Animator;
}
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
  platform::core::Ref<platform::ui::Label> bulletCountText;
  platform::core::Ref<platform::core::GameObject> moneyButton;
  platform::core::Ref<platform::core::GameObject> weaponBuyButton;
  platform::core::Ref<platform::core::GameObject> ammoButton;
  platform::core::Ref<platform::core::GameObject> driveButton;
  platform::core::Ref<platform::ui::Image> healthBarImg;
  platform::core::Ref<platform::ui::Label> actionText;
  platform::core::Ref<platform::core::GameObject> nosButton;
  platform::core::Ref<platform::core::GameObject> FPSControls;
  platform::core::Ref<platform::core::GameObject> CarControls;

  void OnCreate() override { instance_ = platform::core::RefTo(this); }
  void OnFirstFrame() override;

  // The balance as plain digits followed by "$".
  void UpdateMoneyText();
  // The wanted level followed by "/5".
  void UpdateWantedText(int v);
  // The bullet counter shows `s` unchanged.
  void UpdateBulletCounterText(const std::string& s);
  // The pickup buttons, set by the pickup look; a missing button is skipped.
  void ShowMoneyButton(bool show);
  void ShowWeaponBuyButton(bool show);
  void ShowAmmoBuyButton(bool show);
  // Slow motion on: the button tinted yellow and its caption shown; off:
  // white and hidden.
  void HighlightSlowMo(bool hl);
  // The health bar filled to h / 100; a damage of 1 or more fires the
  // display's trigger "Hurt".
  void UpdateHealthBar(int h, int dmg);
  void ShowDriveButton(bool show);
  void ShowNosButton(bool active);
  // The praise message after a kill ("HeadShot" for a head shot).
  void ShowActionMessage(bool headShot);
  // The "Game Saved" toast.
  void ShowMessage();
  // Fires the display's trigger "GameOver".
  void GameOver();
  // A rising message showing `content` unchanged, inside this display.
  void Toast(const std::string& content);

 private:
  static platform::core::Ref<UIManager> instance_;
  // The display's own animation controller, found on first use.
  platform::animation::Animator* Anim();
  platform::core::Ref<platform::animation::Animator> anim;
};

}  // namespace game::ui
