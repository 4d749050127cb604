#pragma once
// The main menu's two screens and its pop-up, laid out on the menu canvas
// and wired to MenuUI: the main screen (title, Play, Settings, More games,
// Quit, the social buttons, the e-mail line and the privacy policy) and the
// settings panel (quality buttons with their marker, shadows and frame-rate
// toggles, resolution and sensitivity sliders, data clearing with its
// confirmation pop-up).
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}
namespace platform::ui {
class CanvasGroup;
}
namespace game::ui {
class MenuUI;
}

namespace content::menu {

// Returns the canvas group of the main screen's widgets.
platform::ui::CanvasGroup& BuildMainPanel(platform::core::Transform* canvas, game::ui::MenuUI& menu);
// Returns the canvas group of the settings panel (closed: faded out).
platform::ui::CanvasGroup& BuildSettingsPanel(platform::core::Transform* canvas, game::ui::MenuUI& menu);

}  // namespace content::menu
