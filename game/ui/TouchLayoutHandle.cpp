#include "game/ui/TouchLayoutHandle.h"

#include "game/ui/TouchLayoutEditor.h"

namespace game::ui {

void TouchLayoutHandle::OnPointerDown(const platform::ui::PointerEvent& e) {
  if (auto* ed = editor.get()) ed->BeginDrag(key, e.position);
}

void TouchLayoutHandle::OnPointerDrag(const platform::ui::PointerEvent& e) {
  if (auto* ed = editor.get()) ed->Drag(key, e.position);
}

void TouchLayoutHandle::OnPointerUp(const platform::ui::PointerEvent&) {
  if (auto* ed = editor.get()) ed->EndDrag(key);
}

}  // namespace game::ui
