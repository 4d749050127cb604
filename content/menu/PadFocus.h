#pragma once
// The game controller's focus ring for a scene's interface: adds a
// `game::ui::PadNavigator` to `host` working the widgets below what `root`
// returns, and the ring it draws (an accent outline on a canvas of its own,
// sort order kPadFocusSortOrder, above every other canvas, never hit by
// pointers).
#include <functional>

namespace platform::core {
class GameObject;
}
namespace game::ui {
class PadNavigator;
}

namespace content::menu {

inline constexpr int kPadFocusSortOrder = 1000;

game::ui::PadNavigator& BuildPadFocus(platform::core::GameObject& host,
                                      std::function<platform::core::GameObject*()> root);

}  // namespace content::menu
