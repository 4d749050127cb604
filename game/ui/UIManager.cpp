#include "game/ui/UIManager.h"

#include "game/economy/Bank.h"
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

}  // namespace game::ui
