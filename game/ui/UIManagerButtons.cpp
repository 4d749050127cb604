// UIManager: the praise message, the button handlers, the F shortcut and the
// frame-rate counter.
#include <cmath>
#include <sstream>

#include "game/ads/ADManager.h"
#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/localisation/Localizator.h"
#include "game/player/Grabber.h"
#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/ui/UIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace game::ui {

using platform::core::GameObject;
using platform::core::Random;

namespace {

// h, s, v in 0..1 to red, green, blue.
platform::Vec4 FromHsv(float h, float s, float v) {
  // Keeps the fraction only, so a hue of 1.0 becomes 0, the same red.
  h = h - std::floor(h);
  const float scaled = h * 6.0f;
  // The hue circle has six sectors and f is the position inside one. For h = 0.75, s = 0.5, v = 1:
  // scaled is 4.5, sector 4, f 0.5, p 0.5, t 0.75, giving (0.75, 0.5, 1), a light violet. The % 6
  // covers a hue that rounding in the wrap has brought up to 1.0.
  const int sector = static_cast<int>(scaled) % 6;
  const float f = scaled - std::floor(scaled);
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      return {v, t, p, 1.0f};
    case 1:
      return {q, v, p, 1.0f};
    case 2:
      return {p, v, t, 1.0f};
    case 3:
      return {p, q, v, 1.0f};
    case 4:
      return {t, p, v, 1.0f};
    default:
      return {v, p, q, 1.0f};
  }
}

// Looks at the parents as well, so a button that is switched on inside a hidden panel does not
// count.
bool ActiveInScene(const platform::core::Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

}  // namespace

void UIManager::ShowActionMessage(bool headShot) {
  auto* label = actionText.get();
  if (label) {
    // Hues from 0.5 to 1 run from cyan through blue and magenta to red; keeping s and v at 0.5 or
    // more avoids grey and near-black text.
    const float h = Random::Range(0.5f, 1.0f);
    const float s = Random::Range(0.5f, 1.0f);
    const float v = Random::Range(0.5f, 1.0f);
    label->color = FromHsv(h, s, v);
    std::string key;
    if (headShot) {
      key = "HeadShot";
    } else if (!actionMsgs.empty()) {
      // The integer Range leaves out its upper bound, so size() still gives a valid index.
      key = actionMsgs[static_cast<size_t>(Random::Range(0, static_cast<int>(actionMsgs.size())))];
    }
    // With no praise keys the label is blanked instead of looking up an empty key; the animation
    // fires either way.
    label->SetText(key.empty() ? std::string() : localisation::Localizator::GetLoc(key));
  }
  if (auto* a = Anim()) a->SetTrigger("AT");
}

void UIManager::EnterExitCar() {
  ads::ADManager::ShowAD(ads::EnterExitCarAD);
  if (auto* gm = world::GameManager::Instance()) gm->EnterOrExitCar();
}

void UIManager::CollectMoney() {
  ads::ADManager::ShowAD(ads::CollectMoneyAD);
  auto* grab = FindGrabber();
  GameObject* seen = grab ? grab->GetObjectInView() : nullptr;
  // What the grabber sees is read again at the press, so a button still showing after the player
  // looked away pays nothing.
  if (!seen || seen->tag() != "Money") return;
  // The + 1 makes kCashMax itself a possible amount, since the upper bound is left out.
  if (auto* bank = economy::Bank::Instance()) bank->CollectMoney(Random::Range(kCashMin, kCashMax + 1));
  UpdateMoneyText();
  // Removing the pickup keeps it from paying again.
  platform::core::Engine::Current().Destroy(*seen);
}

void UIManager::BuyWeapon() {
  auto* grab = FindGrabber();
  GameObject* seen = grab ? grab->GetObjectInView() : nullptr;
  if (!seen) return;
  auto* gun = seen->GetComponent<economy::GunId>();
  // Leaves alone an object that is no gun and a gun already marked as bought.
  if (!gun || gun->bought) return;
  if (auto* inventory = economy::Inventory::Instance()) inventory->BuyGun(*gun);
}

void UIManager::BuyAmmo() {
  if (auto* inventory = economy::Inventory::Instance()) inventory->BuyAmmo();
}

void UIManager::ChangeWeapon(bool next) {
  auto* gm = world::GameManager::Instance();
  if (auto* shooter = gm ? gm->shooter.get() : nullptr) shooter->SwitchWeapon(next);
}

void UIManager::LookBack(bool back) {
  if (auto* gm = world::GameManager::Instance()) gm->Lookback(back);
}

void UIManager::Aim() {
  auto* gm = world::GameManager::Instance();
  if (auto* body = gm ? gm->player.get() : nullptr) body->Aim();
}

// One commit for the whole save; the toast tells whether it reached the store.
void UIManager::SaveGame() {
  auto* inventory = economy::Inventory::Instance();
  // A missing inventory counts as a failed save.
  if (inventory && inventory->SaveProgress())
    ShowMessage();
  else
    ShowSaveFailed();
}

void UIManager::DigitalButtonSound() {
  if (auto* audio = world::AudioManager::Instance()) audio->PlayGlobalAudio(audio->DigiButton);
}

// True means a button was showing and its handler was called, even if the handler then found
// nothing to collect or buy.
bool UIManager::ContextAction() {
  if (ActiveInScene(driveButton)) {
    EnterExitCar();
  } else if (ActiveInScene(moneyButton)) {
    CollectMoney();
  } else if (ActiveInScene(weaponBuyButton)) {
    BuyWeapon();
  } else if (ActiveInScene(ammoButton)) {
    BuyAmmo();
  } else {
    return false;
  }
  return true;
}

// The first period starts on the frame after the counter started; a period
// ends on the first frame at least 1 / fpsUpdateFrequency real seconds on.
void UIManager::TickFrameRate() {
  if (!countingFps) return;
  const double now = platform::core::Time::unscaledTime();
  if (fpsPeriodStart < 0.0) {
    // Frames counted so far are dropped, this one included, so the count and the clock start
    // together.
    fpsPeriodStart = now;
    frames = 0;
    return;
  }
  constexpr double kTimeSlack = 1e-6;  // a period of summed frame times may fall a hair short
  // At 2 refreshes per second a period lasts 0.5 s; 30 frames in it make the label read 60.
  if (now - fpsPeriodStart + kTimeSlack >= 1.0 / fpsUpdateFrequency) UpdateFPS();
}

// Frames per real second over the period just ended, to one decimal.
void UIManager::UpdateFPS() {
  const double now = platform::core::Time::unscaledTime();
  // A call by name may come before a period has begun, leaving no time to divide by. The count is
  // then taken as one full period's: 15 frames at 2 refreshes per second read 30.
  const double elapsed = fpsPeriodStart >= 0.0 ? now - fpsPeriodStart : 0.0;
  const double rate =
      elapsed > 0.0 ? static_cast<double>(frames) / elapsed : static_cast<double>(fpsUpdateFrequency) * frames;
  if (auto* label = fps.get()) {
    std::ostringstream text;
    // Scaling by 10 around the rounding keeps one decimal: 59.94 becomes 599.4, then 599, then
    // 59.9.
    text << std::round(rate * 10.0) / 10.0;
    label->SetText(text.str());
  }
  // Count and start are reset together, so a call by name also cuts the running period short and
  // begins a new one.
  frames = 0;
  fpsPeriodStart = now;
}

}  // namespace game::ui
