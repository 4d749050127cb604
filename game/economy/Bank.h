#pragma once
// The money balance, in whole units. A new bank holds 100 until the
// inventory replaces it with the stored balance on its first frame. Adding
// and taking stop at the ends of the int range instead of wrapping.
// Hooks: OnCreate (Instance).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace game::economy {

class Bank : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<Bank>& t) { t.Name("Bank"); }
  static Bank* Instance() { return instance_.get(); }

  int MyMoney = 100;

  void OnCreate() override { instance_ = platform::core::RefTo(this); }
  // Adds to the balance; the caller refreshes the money label.
  void CollectMoney(int amount) { MyMoney = Saturated(MyMoney, amount); }
  // Takes from the balance and refreshes the money label.
  void DeductMoney(int money);

  // balance + amount, held to the int range.
  static int Saturated(int balance, long long amount);

 private:
  static platform::core::Ref<Bank> instance_;
};

}  // namespace game::economy
