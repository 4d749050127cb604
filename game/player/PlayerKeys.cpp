/*
 * Turns keys, wheel, mouse and pad into calls on the weapon handler and the body found in
 * OnCreate. OnFrame gathers Z and the right click into one flag, so both in one frame toggle aim
 * once; PadKeys runs last and compares the trigger with the aim state they left.
 */
#include "game/player/PlayerKeys.h"

#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

#include <cmath>

namespace game::player {

using platform::core::RefTo;
using platform::input::Input;
using platform::input::KeyCode;

void PlayerKeys::OnCreate() {
  shooter_ = RefTo(GetComponent<Shooter>());
  body_ = RefTo(GetComponentInParent<PlayerController>());
}

void PlayerKeys::OnFrame() {
  if (auto* s = shooter_.get()) {
    if (Input::GetKeyDown(KeyCode::Q)) s->SwitchWeapon(false);
    if (Input::GetKeyDown(KeyCode::E)) s->SwitchWeapon(true);
    // One weapon per wheel turn, however many notches it spans.
    float wheel = Input::GetAxisRaw(platform::input::kAxisMouseWheel);
    if (wheel != 0.0f) s->SwitchWeapon(wheel > 0.0f);
  }
  bool toggleAim = Input::GetKeyDown(KeyCode::Z);
  if (Input::GetMouseButtonDown(1)) {
    rightHeld_ = true;
    rightTravel_ = 0.0f;
  }
  if (rightHeld_) {
    // Both axes add up over the whole press, so moving back does not undo travel: 0.4 and 0.5 make
    // 0.9, a click; 0.6 and 0.5 make a drag.
    rightTravel_ += std::fabs(Input::GetAxisRaw(platform::input::kAxisMouseX)) +
                    std::fabs(Input::GetAxisRaw(platform::input::kAxisMouseY));
    if (!Input::GetMouseButton(1)) {
      rightHeld_ = false;
      toggleAim = toggleAim || rightTravel_ <= kClickTravel;
    }
  }
  if (toggleAim)
    if (auto* b = body_.get()) b->Aim();
  PadKeys();
}

void PlayerKeys::PadKeys() {
  using platform::input::PadAxis;
  using platform::input::PadButton;
  if (!Input::padConnected() || Input::padNavigating()) return;
  const bool trigger = Input::GetPadAxis(PadAxis::LeftTrigger) > platform::input::kPadPressThreshold;
  if (trigger != padAiming_) {
    padAiming_ = trigger;
    // Aim is a toggle, so it is called just when the body's state differs: with aim already on
    // from Z, pulling the trigger leaves it on.
    if (auto* b = body_.get(); b && b->IsAiming != trigger) b->Aim();
  }
  if (Input::GetPadButtonDown(PadButton::Y))
    if (auto* s = shooter_.get()) {
      const int slot = s->GrenadeSlot();
      if (slot >= 0 && s->currGunId != slot) s->SetWeapon(slot);
    }
}

}  // namespace game::player
