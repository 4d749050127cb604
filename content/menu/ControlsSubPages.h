#pragma once
// The controls page in three parts, chosen by a row of buttons at the bottom
// of the page (between the panel's clear-data and back buttons): what the
// page already holds (touch, look and tilt), the keyboard's key rows and the
// game controller's settings. Only one part shows at a time; the first is
// shown when the menu opens.
namespace platform::core {
class Transform;
}

namespace content::menu {

// Call after the page's own widgets are built: they become the first part.
void BuildControlsSubPages(platform::core::Transform& controlsPage);

// The key rows (a `game::ui::KeyBindingSettings` on the page): one row per
// action in two columns, the reset button and the status line.
void BuildKeysPage(platform::core::Transform& page);

// The pad's look speed and dead zone sliders, its invert check box and the
// button layout (a `game::ui::PadSettings` on the page).
void BuildPadPage(platform::core::Transform& page);

}  // namespace content::menu
