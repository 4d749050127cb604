#pragma once
// An ammunition row of the phone's gun shop: plus and minus choose a number
// of bullets for slot `gunID` in steps of `batchCount` (never below 0), the
// cost label shows count x `unitPrice`, and the buy button (shown only while
// the cost is above 0 and strictly less than the balance) adds the bullets
// and takes the money. The button's visibility, decided at the last count
// change, is the only gate at the tap.
// Hooks: OnFirstFrame (finds the children "AddBtn", "DecreaseBtn",
// "CostText", "BuyBtn", "CountText" and wires them). Expects those children
// with a Button or a Label; a missing one is skipped.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace game::economy {

class GunShop_AmmoItem : public platform::core::Component {
 public:
  static constexpr const char* kCostKey = "GunShopCostTitle";

  static void Describe(platform::core::TypeBuilder<GunShop_AmmoItem>& t);

  platform::core::Ref<platform::ui::Button> addBtn;
  platform::core::Ref<platform::ui::Button> decreaseBtn;
  platform::core::Ref<platform::ui::Label> costText;
  platform::core::Ref<platform::ui::Button> buyBtn;
  platform::core::Ref<platform::ui::Label> countText;
  int gunID = 0;
  int unitPrice = 1;
  int batchCount = 30;
  int currentPrice = 0;

  void OnFirstFrame() override;

  // The property: reading gives the chosen count; writing clamps it at 0
  // and refreshes price, buy button, count and cost.
  int CurrentCount() const { return currentCount; }
  void SetCurrentCount(int value);

  // The taps (also by name).
  void Add();
  void Decrease();
  void Buy();

  // The localised cost title with every "{0}" replaced by `price`.
  static std::string CostText(int price);

 private:
  int currentCount = 0;
};

}  // namespace game::economy
