/*
 * Passes a pointer's press, drag and lift to the editor with this handle's key and the pointer id,
 * by which the editor tells the dragging finger from the pinching one.
 */
#include "game/ui/TouchLayoutHandle.h"

#include "game/ui/TouchLayoutEditor.h"

namespace game::ui {

void TouchLayoutHandle::OnPointerDown(const platform::ui::PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (auto* ed = editor.get()) ed->BeginDrag(key, e.position, e.pointerId);
}

void TouchLayoutHandle::OnPointerDrag(const platform::ui::PointerEvent& e) {
  if (auto* ed = editor.get()) ed->Drag(key, e.position, e.pointerId);
}

void TouchLayoutHandle::OnPointerUp(const platform::ui::PointerEvent& e) {
  Selectable::OnPointerUp(e);
  if (auto* ed = editor.get()) ed->EndDrag(key, e.pointerId);
}

}  // namespace game::ui
