#include "game/ui/UIManager.h"

#include "game/economy/Bank.h"
#include "game/localisation/Localizator.h"
#include "game/ui/CommonToast.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace game::ui {

platform::core::Ref<UIManager> UIManager::instance_;

void UIManager::OnFirstFrame() { UpdateMoneyText(); }

void UIManager::UpdateMoneyText() {
  auto* label = moneyText.get();
  auto* bank = economy::Bank::Instance();
  if (!label || !bank) return;
  label->SetText(std::to_string(bank->MyMoney) + "$");
}

void UIManager::UpdateWantedText(int v) {
  if (auto* label = wantedText.get()) label->SetText(std::to_string(v) + "/5");
}

void UIManager::UpdateBulletCounterText(const std::string& s) {
  if (auto* label = bulletCountText.get()) label->SetText(s);
}

void UIManager::ShowMoneyButton(bool show) {
  if (auto* b = moneyButton.get()) b->SetActive(show);
}

void UIManager::ShowWeaponBuyButton(bool show) {
  if (auto* b = weaponBuyButton.get()) b->SetActive(show);
}

void UIManager::ShowAmmoBuyButton(bool show) {
  if (auto* b = ammoButton.get()) b->SetActive(show);
}

void UIManager::HighlightSlowMo(bool hl) {
  if (auto* button = SlowMoBTN.get())
    button->color = hl ? platform::ui::colors::kYellow : platform::ui::colors::kWhite;
  if (auto* caption = slowMoTxt.get()) caption->SetActive(hl);
}

platform::animation::Animator* UIManager::Anim() {
  if (!anim) anim = platform::core::RefTo(GetComponent<platform::animation::Animator>());
  return anim.get();
}

void UIManager::UpdateHealthBar(int h, int dmg) {
  if (auto* bar = healthBarImg.get()) bar->fillAmount = static_cast<float>(h) / 100.0f;
  if (dmg >= 1)
    if (auto* a = Anim()) a->SetTrigger("Hurt");
}

void UIManager::ShowDriveButton(bool show) {
  if (auto* b = driveButton.get()) b->SetActive(show);
}

void UIManager::ShowNosButton(bool active) {
  if (auto* b = nosButton.get()) b->SetActive(active);
}

void UIManager::ShowActionMessage(bool headShot) {
  // The praise text and its colour are chosen by the display's rules (to come).
  (void)headShot;
  if (auto* a = Anim()) a->SetTrigger("AT");
}

void UIManager::ShowMessage() { Toast(localisation::Localizator::GetLoc("Game Saved")); }

void UIManager::GameOver() {
  if (auto* a = Anim()) a->SetTrigger("GameOver");
}

void UIManager::Toast(const std::string& content) { CommonToast::Toast(content, &transform()); }

}  // namespace game::ui
