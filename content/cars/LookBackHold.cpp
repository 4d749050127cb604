/*
 * Counts the pointers held on the control and reports only changes between none and some, to
 * UIManager or, without one, to GameManager.
 */
#include "content/cars/LookBackHold.h"

#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"

namespace content::cars {

void LookBackHold::OnPointerDown(const platform::ui::PointerEvent&) {
  pointers_ += 1;
  Apply();
}

void LookBackHold::OnPointerUp(const platform::ui::PointerEvent&) {
  // Stops at zero, since an up can follow the reset in OnDisable.
  if (pointers_ > 0) pointers_ -= 1;
  Apply();
}

void LookBackHold::OnDisable() {
  pointers_ = 0;
  Apply();
}

void LookBackHold::Apply() {
  const bool want = pointers_ > 0;
  if (want == shown_) return;
  shown_ = want;
  if (auto* ui = game::ui::UIManager::Instance()) {
    ui->LookBack(want);
  } else if (auto* gm = game::world::GameManager::Instance()) {
    gm->Lookback(want);
  }
}

}  // namespace content::cars
