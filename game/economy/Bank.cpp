#include "game/economy/Bank.h"

#include "game/ui/UIManager.h"

#include <algorithm>
#include <limits>

namespace game::economy {

platform::core::Ref<Bank> Bank::instance_;

int Bank::Saturated(int balance, long long amount) {
  constexpr long long kLowest = std::numeric_limits<int>::min();
  constexpr long long kHighest = std::numeric_limits<int>::max();
  // With the amount held to the int range first, the 64-bit sum is exact.
  const long long sum = static_cast<long long>(balance) + std::clamp(amount, kLowest, kHighest);
  return static_cast<int>(std::clamp(sum, kLowest, kHighest));
}

void Bank::DeductMoney(int money) {
  MyMoney = Saturated(MyMoney, -static_cast<long long>(money));
  if (auto* ui = ui::UIManager::Instance()) ui->UpdateMoneyText();
}

}  // namespace game::economy
