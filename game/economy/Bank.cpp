#include "game/economy/Bank.h"

#include "game/ui/UIManager.h"

namespace game::economy {

platform::core::Ref<Bank> Bank::instance_;

void Bank::DeductMoney(int money) {
  MyMoney -= money;
  if (auto* ui = ui::UIManager::Instance()) ui->UpdateMoneyText();
}

}  // namespace game::economy
