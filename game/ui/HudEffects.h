#pragma once
// The heads-up display's moving parts, driven by the parameters of the
// display's Animator (on the same object as UIManager): "Hurt" flashes the
// red damage overlay, "AT" pops the praise label and fades it out,
// "GameOver" fades the game-over banner in, "Pause" shows the pause panel
// and "ShowMob" slides the phone in from below (and out again).
// Triggers are consumed here. Runs on real (unscaled) time, so it keeps
// moving while the game is paused or the map has stopped time.
// Hooks: OnFrame. Every reference may be missing (skipped).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::animation {
class Animator;
}
namespace platform::core {
class GameObject;
}
namespace platform::ui {
class Image;
class Label;
class RectTransform;
}  // namespace platform::ui

namespace game::ui {

class HudEffects : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<HudEffects>& t) { t.Name("HudEffects"); }

  static constexpr float kHurtAlpha = 0.45f;
  static constexpr float kHurtSeconds = 0.45f;
  static constexpr float kPraiseSeconds = 1.6f;
  static constexpr float kBannerSeconds = 0.8f;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kPhoneHiddenOffset = -1150.0f;  // reference units below its place

  platform::core::Ref<platform::ui::Image> hurtFlash;
  platform::core::Ref<platform::ui::Label> praise;
  platform::core::Ref<platform::core::GameObject> gameOverBanner;
  platform::core::Ref<platform::core::GameObject> pausePanel;
  // The slot the phone sits in (slid) and the phone's own root (switched on
  // while it shows).
  platform::core::Ref<platform::ui::RectTransform> phoneSlot;
  platform::core::Ref<platform::core::GameObject> phoneRoot;

  void OnFirstFrame() override;
  void OnFrame() override;
  // One step of `dt` real seconds (OnFrame passes the unscaled frame time).
  void Advance(float dt);

  float hurtLeft() const { return hurtLeft_; }
  float praiseLeft() const { return praiseLeft_; }
  float phoneShown() const { return phoneShown_; }

 private:
  platform::animation::Animator* Anim();
  platform::core::Ref<platform::animation::Animator> anim_;
  float hurtLeft_ = 0.0f;
  float praiseLeft_ = 0.0f;
  float bannerTime_ = -1.0f;
  float phoneShown_ = 0.0f;  // 0 hidden .. 1 in place
};

}  // namespace game::ui
