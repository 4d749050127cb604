/*
 * Runs one ammunition row, from choosing a count to paying for it. The taps on plus and minus both
 * go through SetCurrentCount, which derives the price and refreshes the labels and the buy button
 * together. Buy hands over the count and price stored by that step, then sets the count back to 0.
 * OnFirstFrame must have found the child widgets before a change can be seen.
 */
#include "game/economy/GunShop_AmmoItem.h"

#include <algorithm>

#include "game/economy/Bank.h"
#include "game/economy/PlayerAccess.h"
#include "game/localisation/Localizator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace game::economy {

using platform::core::RefTo;

namespace {

constexpr platform::ui::Color kRed{1, 0, 0, 1};

// Gives null both when the row has no child of that name and when the child lacks the component,
// so callers need a single test.
template <class T>
T* Child(const platform::core::Transform& row, const char* name) {
  platform::core::Transform* child = row.Find(name);
  return child ? child->gameObject().GetComponent<T>() : nullptr;
}

// Without a bank the balance counts as 0, so no positive price is affordable and the buy button
// stays hidden.
int Balance() {
  const Bank* bank = Bank::Instance();
  return bank ? bank->MyMoney : 0;
}

}  // namespace

void GunShop_AmmoItem::Describe(platform::core::TypeBuilder<GunShop_AmmoItem>& t) {
  t.Name("GunShop_AmmoItem");
  t.Method("Add", &GunShop_AmmoItem::Add);
  t.Method("Decrease", &GunShop_AmmoItem::Decrease);
  t.Method("Buy", &GunShop_AmmoItem::Buy);
}

void GunShop_AmmoItem::OnFirstFrame() {
  addBtn = RefTo(Child<platform::ui::Button>(transform(), "AddBtn"));
  decreaseBtn = RefTo(Child<platform::ui::Button>(transform(), "DecreaseBtn"));
  costText = RefTo(Child<platform::ui::Label>(transform(), "CostText"));
  buyBtn = RefTo(Child<platform::ui::Button>(transform(), "BuyBtn"));
  countText = RefTo(Child<platform::ui::Label>(transform(), "CountText"));
  if (auto* b = buyBtn.get()) b->gameObject().SetActive(false);
  auto self = MakeRef<GunShop_AmmoItem>();
  // The row reference is copied into each listener; the outer capture by reference lasts only
  // while this function runs.
  auto wire = [&self](platform::ui::Button* button, void (GunShop_AmmoItem::*tap)()) {
    if (!button) return;
    button->onClick.AddListener([self, tap] {
      if (auto* row = self.get()) (row->*tap)();
    });
  };
  wire(addBtn.get(), &GunShop_AmmoItem::Add);
  wire(decreaseBtn.get(), &GunShop_AmmoItem::Decrease);
  wire(buyBtn.get(), &GunShop_AmmoItem::Buy);
  if (auto* label = costText.get()) label->SetText(CostText(0));
}

void GunShop_AmmoItem::SetCurrentCount(int value) {
  // A step below zero stops at 0: with 0 chosen and a batch of 30, minus gives -30, which is held
  // to 0.
  currentCount = std::max(0, value);
  currentPrice = currentCount * unitPrice;
  // Strictly less: at a unit price of 1 and a balance of 90, 60 bullets can be bought, but 90 turn
  // the cost red and hide the button.
  const bool affordable = currentPrice < Balance();
  if (auto* b = buyBtn.get()) b->gameObject().SetActive(currentPrice != 0 && affordable);
  if (auto* label = countText.get()) label->SetText(std::to_string(currentCount));
  if (auto* label = costText.get()) {
    label->SetText(CostText(currentPrice));
    label->color = affordable ? platform::ui::colors::kWhite : kRed;
  }
}

void GunShop_AmmoItem::Add() {
  SetCurrentCount(currentCount + batchCount);
}

void GunShop_AmmoItem::Decrease() {
  SetCurrentCount(currentCount - batchCount);
}

void GunShop_AmmoItem::Buy() {
  // Without the weapon handler nothing is sold (no money is taken).
  player::Shooter* shooter = CurrentShooter();
  Bank* bank = Bank::Instance();
  if (!shooter || !bank) return;
  shooter->GainAmmo(gunID, currentCount);
  bank->DeductMoney(currentPrice);
  // Comes last because the two calls above still need the chosen count and price; the refresh then
  // works with the reduced balance.
  SetCurrentCount(0);
}

std::string GunShop_AmmoItem::CostText(int price) {
  std::string text = localisation::Localizator::GetLoc(kCostKey);
  const std::string value = std::to_string(price);
  // The search resumes behind the inserted number. For "{0}/{0}" and price 60 the first hit is at
  // 0, the next search starts at 2 and finds the second mark at 3.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

}  // namespace game::economy
