/*
 * Merges touch buttons, keyboard and game controller into one set of driving values. Nothing is
 * cached: each read walks the PadButtons below the pad and polls Input again. Buttons and keys are
 * collapsed to 0 or 1 by Value() before any analogue axis is weighed against them.
 */
#include "platform/vehicle/DrivePad.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace platform::vehicle {

using input::Input;
using input::KeyCode;

DrivePad* DrivePad::Find() {
  if (!core::Engine::HasCurrent()) return nullptr;
  return core::Engine::Current().FindObjectOfType<DrivePad>();
}

bool DrivePad::ButtonHeld(PadControl control) const {
  // Hidden or disabled buttons are passed over, so a finger last seen on one cannot keep its
  // control pressed.
  for (PadButton* b : gameObject().GetComponentsInChildren<PadButton>())
    if (b->control == control && b->isActiveAndEnabled() && b->held()) return true;
  return false;
}

bool DrivePad::KeyHeld(PadControl control) const {
  if (!useKeyboard) return false;
  switch (control) {
    case PadControl::Pedal:
      return Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow);
    case PadControl::Brake:
      return Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow);
    case PadControl::Handbrake:
      return Input::GetKey(KeyCode::Space);
    case PadControl::SteerLeft:
      return Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow);
    case PadControl::SteerRight:
      return Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow);
    case PadControl::Boost:
      return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  }
  return false;
}

core::GameObject* DrivePad::ButtonObject(PadControl control) const {
  // The flag widens the search to inactive children, since a hidden button must be found before it
  // can be shown again.
  for (PadButton* b : gameObject().GetComponentsInChildren<PadButton>(true))
    if (b->control == control) return &b->gameObject();
  return nullptr;
}

float DrivePad::Controller(input::PadAxis axis) const {
  if (!Input::padConnected() || Input::padNavigating()) return 0.0f;
  return Input::GetPadAxis(axis);
}

float DrivePad::throttle() const {
  return std::max(Value(PadControl::Pedal), Controller(input::PadAxis::RightTrigger));
}
float DrivePad::brake() const {
  return std::max(Value(PadControl::Brake), Controller(input::PadAxis::LeftTrigger));
}
float DrivePad::handbrake() const {
  return Value(PadControl::Handbrake);
}
float DrivePad::steer() const {
  // Left and right together cancel to 0, after which any stick deflection wins. A stick at 0.6
  // loses to one held button (1), and a tie goes to the buttons.
  const float buttons = Value(PadControl::SteerRight) - Value(PadControl::SteerLeft);
  const float stick = Controller(input::PadAxis::LeftX);
  return std::fabs(stick) > std::fabs(buttons) ? stick : buttons;
}
bool DrivePad::boost() const {
  return Value(PadControl::Boost) > 0.0f;
}

}  // namespace platform::vehicle
