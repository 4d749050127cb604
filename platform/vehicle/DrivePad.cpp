#include "platform/vehicle/DrivePad.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace platform::vehicle {

using input::Input;
using input::KeyCode;

DrivePad* DrivePad::Find() {
  if (!core::Engine::HasCurrent()) return nullptr;
  return core::Engine::Current().FindObjectOfType<DrivePad>();
}

bool DrivePad::ButtonHeld(PadControl control) const {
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
  for (PadButton* b : gameObject().GetComponentsInChildren<PadButton>(true))
    if (b->control == control) return &b->gameObject();
  return nullptr;
}

float DrivePad::throttle() const {
  return Value(PadControl::Pedal);
}
float DrivePad::brake() const {
  return Value(PadControl::Brake);
}
float DrivePad::handbrake() const {
  return Value(PadControl::Handbrake);
}
float DrivePad::steer() const {
  return Value(PadControl::SteerRight) - Value(PadControl::SteerLeft);
}
bool DrivePad::boost() const {
  return Value(PadControl::Boost) > 0.0f;
}

}  // namespace platform::vehicle
