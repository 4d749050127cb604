/*
 * Gives the main menu its keyboard shortcuts: on each frame Escape closes what is open and Return
 * starts the game, unless a key row is waiting for a key.
 */
#include "content/menu/MenuKeys.h"

#include "game/ui/KeyBindingSettings.h"
#include "game/ui/MenuUI.h"
#include "game/ui/TouchLayoutEditor.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"

namespace content::menu {

using platform::input::Input;
using platform::input::KeyCode;

void MenuKeys::OnFrame() {
  auto* m = menu.get();
  if (!m || game::ui::KeyBindingSettings::TakesKeys()) return;  // a key row takes the key
  auto* animator = m->animator();
  bool settingsOpen = animator && animator->GetBool("ShowSettings");
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // One press closes one layer only: the layout editor first, then the popup, then the settings.
    if (auto* editor = layoutEditor.get(); editor && editor->isOpen())
      editor->Close();
    else if (auto* pop = popup.get(); pop && pop->activeSelf())
      pop->SetActive(false);
    else if (settingsOpen)
      m->ShowSettings(false);
  } else if (Input::GetKeyDown(KeyCode::Return) && !settingsOpen && !(layoutEditor.get() && layoutEditor->isOpen())) {
    m->Play();
  }
}

}  // namespace content::menu
