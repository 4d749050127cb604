#pragma once
// The touch layout editor of the settings panel: stand-ins of the on-foot
// and the driving controls on a canvas of their own (laid out as the city's
// display lays the real ones out), and a tool bar above them on another
// canvas: the set shown, the left-handed check box, reset, done, the HUD
// scale and the chosen control's size. Hidden until opened.
namespace platform::core {
class GameObject;
}
namespace game::ui {
class TouchLayoutEditor;
}

namespace content::menu {

// Builds the editor below `host` (which stays active and carries the
// editor component); the editor's own root starts hidden.
game::ui::TouchLayoutEditor& BuildTouchLayoutEditor(platform::core::GameObject& host);

}  // namespace content::menu
