// Build index 2: the main menu. A 3D street behind (one of three
// backgrounds and one of three groups of characters, chosen by MenuUI), the
// main screen on the left, the settings panel that the menu's animator fades
// in and out, and the publisher entries.
#include <memory>

#include "content/menu/MenuBackdrop.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuKeys.h"
#include "content/menu/MenuPanelFader.h"
#include "content/menu/MenuPanels.h"
#include "content/menu/PadFocus.h"
#include "content/menu/TouchLayoutPanel.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "game/ui/KeyBindings.h"
#include "game/ui/MenuUI.h"
#include "game/ui/PadNavigator.h"
#include "game/ui/PadSettings.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/TouchLayoutPad.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace content {

using namespace platform;
using namespace platform::core;

namespace {

// "ShowSettings" opens the panel over 0.25 s and closes it over 0.2 s.
animation::ControllerPtr MenuController() {
  static animation::ControllerPtr controller = [] {
    auto hidden = std::make_shared<animation::AnimationClip>("SettingsHidden", 0.1f, false);
    hidden->AddCurveKey("SettingsOpen", 0.0f, 0.0f);
    auto open = std::make_shared<animation::AnimationClip>("SettingsOpening", 0.25f, false);
    open->AddCurveKey("SettingsOpen", 0.0f, 0.0f).AddCurveKey("SettingsOpen", 0.25f, 1.0f);
    auto close = std::make_shared<animation::AnimationClip>("SettingsClosing", 0.2f, false);
    close->AddCurveKey("SettingsOpen", 0.0f, 1.0f).AddCurveKey("SettingsOpen", 0.2f, 0.0f);
    auto c = std::make_shared<animation::AnimatorController>("MenuController");
    c->AddBool("ShowSettings", false);
    c->AddState("Hidden", hidden);
    c->AddState("Open", open);
    c->AddState("Closing", close);
    c->AddTransition("Hidden", "Open").IfBool("ShowSettings", true);
    c->AddTransition("Closing", "Open").IfBool("ShowSettings", true);
    c->AddTransition("Open", "Closing").IfBool("ShowSettings", false);
    return animation::ControllerPtr(c);
  }();
  return controller;
}

}  // namespace

void BuildMenuScene() {
  RegisterMenuContent(Engine::Current());

  auto& menu = GameObject::Create("Menu");
  auto& menuUi = menu.AddComponent<game::ui::MenuUI>();
  auto& animator = menu.AddComponent<animation::Animator>();
  animator.updateMode = animation::AnimatorUpdateMode::UnscaledTime;
  animator.SetController(MenuController());
  auto& fader = menu.AddComponent<menu::MenuPanelFader>();

  menu::MenuBackdrop backdrop = menu::BuildMenuBackdrop(nullptr);
  menuUi.backs = backdrop.backgrounds;
  menuUi.peeps = backdrop.characters;

  auto& canvas = ui::Canvas("MenuCanvas", &menu.transform(), 0);
  fader.main = RefTo(&menu::BuildMainPanel(&canvas.transform(), menuUi));
  fader.settings = RefTo(&menu::BuildSettingsPanel(&canvas.transform(), menuUi));

  auto& editor = menu::BuildTouchLayoutEditor(menu);
  if (auto* open = canvas.transform().Find("SettingsScreen/SettingsPanel/ControlsPage/TouchLayoutButton"))
    if (auto* button = open->gameObject().GetComponent<platform::ui::Button>())
      button->onClick.AddListener([target = RefTo(&editor)] {
        if (auto* e = target.get()) e->Open();
      });
  // The pad works the whole menu; what a finger cannot reach (the main
  // screen behind the open settings) the ring cannot either. While the
  // touch layout editor is open the ring works it instead: its stand-ins
  // and tool bar, the chosen control moved and sized by the pad.
  auto& navigator = menu::BuildPadFocus(
      menu, [canvasRef = RefTo(&canvas), editorRef = RefTo(&editor)]() -> platform::core::GameObject* {
        if (auto* e = editorRef.get(); e && e->isOpen()) return e->root.get();
        return canvasRef.get();
      });
  auto& padEditing = menu.AddComponent<game::ui::TouchLayoutPad>();
  padEditing.editor = RefTo(&editor);
  padEditing.navigator = RefTo(&navigator);
  game::ui::KeyBindings::ApplyStored();
  game::ui::PadSettings::ApplyStored();

  auto& keys = menu.AddComponent<menu::MenuKeys>();
  keys.menu = RefTo(&menuUi);
  keys.layoutEditor = RefTo(&editor);
  if (auto* popup = canvas.transform().Find("SettingsScreen/ClearDataPopup")) keys.popup = RefTo(&popup->gameObject());
}

}  // namespace content
