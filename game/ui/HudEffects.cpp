/*
 * Turns the animator's parameters into timers and draws the widgets from those timers. Advance
 * does all the work in a fixed order: triggers are consumed first and only reset a timer, then the
 * timers age and give the alpha, scale and position. Pause and ShowMob are not consumed; they are
 * read as levels on every step. OnFirstFrame puts the widgets in the state the initial timers
 * describe.
 */
#include "game/ui/HudEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace game::ui {

using platform::Vec2;
using platform::Vec3;

// Looked up on first use and again for as long as the reference is empty; the caller must allow
// for null.
platform::animation::Animator* HudEffects::Anim() {
  if (!anim_) anim_ = platform::core::RefTo(GetComponent<platform::animation::Animator>());
  return anim_.get();
}

void HudEffects::OnFirstFrame() {
  if (auto* flash = hurtFlash.get()) flash->color.a = 0.0f;
  if (auto* label = praise.get()) label->gameObject().SetActive(false);
  if (auto* banner = gameOverBanner.get()) banner->SetActive(false);
  if (auto* panel = pausePanel.get()) panel->SetActive(false);
  if (auto* slot = phoneSlot.get()) slot->anchoredPosition = Vec2(0.0f, kPhoneHiddenOffset);
  if (auto* root = phoneRoot.get()) root->SetActive(false);
}

void HudEffects::OnFrame() { Advance(platform::core::Time::unscaledDeltaTime()); }

void HudEffects::Advance(float dt) {
  auto* a = Anim();
  if (a && a->GetTrigger("Hurt")) {
    a->ResetTrigger("Hurt");
    // A new hit sets the full time rather than adding to it, so repeated hits hold the flash at
    // its peak.
    hurtLeft_ = kHurtSeconds;
  }
  if (a && a->GetTrigger("AT")) {
    a->ResetTrigger("AT");
    praiseLeft_ = kPraiseSeconds;
  }
  if (a && a->GetTrigger("GameOver")) {
    a->ResetTrigger("GameOver");
    bannerTime_ = 0.0f;
  }

  hurtLeft_ = std::max(0.0f, hurtLeft_ - dt);
  if (auto* flash = hurtFlash.get()) flash->color.a = kHurtAlpha * (hurtLeft_ / kHurtSeconds);

  if (auto* label = praise.get()) {
    const bool show = praiseLeft_ > 0.0f;
    if (label->gameObject().activeSelf() != show) label->gameObject().SetActive(show);
    if (show) {
      // The scale is 0.4 at age 0, 1.2 at 0.15 s and settles at 1.0 from 0.25 s on.
      const float age = kPraiseSeconds - praiseLeft_;
      // A quick overshoot to full size, then a fade over the last third.
      const float pop = age < 0.15f ? 0.4f + 0.8f * (age / 0.15f) : 1.2f - 0.2f * std::min(1.0f, (age - 0.15f) / 0.1f);
      label->transform().SetLocalScale(Vec3(pop, pop, 1.0f));
      label->color.a = std::clamp(praiseLeft_ / (kPraiseSeconds / 3.0f), 0.0f, 1.0f);
    }
  }
  // Aged after drawing, so the first step shows age 0; the label is switched off on the step after
  // the time runs out.
  praiseLeft_ = std::max(0.0f, praiseLeft_ - dt);

  // A negative time means no game over yet. Once started it only grows, so the banner shrinks from
  // 1.5 to 1.0 and stays.
  if (bannerTime_ >= 0.0f) {
    bannerTime_ += dt;
    if (auto* banner = gameOverBanner.get()) {
      if (!banner->activeSelf()) banner->SetActive(true);
      const float t = std::min(1.0f, bannerTime_ / kBannerSeconds);
      const float s = 1.5f - 0.5f * t;
      banner->transform().SetLocalScale(Vec3(s, s, 1.0f));
    }
  }

  const bool paused = a && a->GetBool("Pause");
  if (auto* panel = pausePanel.get())
    if (panel->activeSelf() != paused) panel->SetActive(paused);

  const bool wantPhone = a && a->GetBool("ShowMob");
  const float step = dt / kSlideSeconds;
  // Progress moves from wherever it is, so a slide reversed halfway turns back without a jump.
  phoneShown_ = std::clamp(phoneShown_ + (wantPhone ? step : -step), 0.0f, 1.0f);
  if (auto* root = phoneRoot.get()) {
    // The root stays on during the slide out, until progress reaches 0.
    const bool visible = wantPhone || phoneShown_ > 0.0f;
    if (root->activeSelf() != visible) root->SetActive(visible);
  }
  if (auto* slot = phoneSlot.get()) {
    // Fast start, slow finish: progress 0.5 eases to 0.75, which puts the slot at -287.5.
    const float eased = 1.0f - (1.0f - phoneShown_) * (1.0f - phoneShown_);
    slot->anchoredPosition = Vec2(0.0f, kPhoneHiddenOffset * (1.0f - eased));
  }
}

}  // namespace game::ui
