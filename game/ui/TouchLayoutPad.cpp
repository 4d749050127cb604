/*
 * Turns pad input into editor calls once a frame while the editor is open and a pad is attached,
 * and keeps the focus ring off the left stick for that time. The ringed handle is selected first,
 * so the stick and buttons act on it. moving_ marks a stick move not yet stored; LetGo stores it.
 */
#include "game/ui/TouchLayoutPad.h"

#include "game/ui/PadNavigator.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/TouchLayoutHandle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace game::ui {

using platform::Vec2;
using platform::input::Input;
using platform::input::PadAxis;
using platform::input::PadButton;

void TouchLayoutPad::OnFrame() {
  TouchLayoutEditor* e = editor.get();
  PadNavigator* ring = navigator.get();
  const bool editing = e && e->isOpen() && Input::padConnected();
  if (ring) ring->stickNavigates = !editing;
  if (!editing) {
    if (moving_) LetGo();
    return;
  }
  // The ringed stand-in is the chosen control.
  if (platform::ui::Selectable* focused = ring ? ring->focused() : nullptr)
    if (auto* handle = dynamic_cast<TouchLayoutHandle*>(focused))
      if (handle->key != e->selected()) e->Select(handle->key);

  const Vec2 stick(Input::GetPadAxis(PadAxis::LeftX), Input::GetPadAxis(PadAxis::LeftY));
  if (stick != Vec2(0.0f)) {
    // Scaled by the frame time: a full push over a 0.02 s frame moves 600 * 0.02 = 12 units.
    e->MoveSelectedBy(stick * kMoveSpeed * platform::core::Time::unscaledDeltaTime());
    moving_ = true;
  } else if (moving_) {
    LetGo();
  }
  if (Input::GetPadButtonDown(PadButton::RightShoulder)) e->SetSize(e->selectedSize() + kSizeStep);
  if (Input::GetPadButtonDown(PadButton::LeftShoulder)) e->SetSize(e->selectedSize() - kSizeStep);
  if (Input::GetPadButtonDown(PadButton::Y)) e->Reset();
  if (Input::GetPadButtonDown(PadButton::X)) {
    if (moving_) LetGo();
    e->Close();
  }
}

void TouchLayoutPad::OnDisable() {
  if (moving_) LetGo();
  // OnFrame may no longer run to give the stick back, so it is done here.
  if (PadNavigator* ring = navigator.get()) ring->stickNavigates = true;
}

void TouchLayoutPad::LetGo() {
  moving_ = false;
  if (TouchLayoutEditor* e = editor.get()) e->StoreMove();
}

}  // namespace game::ui
