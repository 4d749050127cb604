#pragma once
// The settings panel's pages and the tabs that choose between them. Each
// page is a full-size rectangle of the panel; the tab row at the panel's top
// left shows one page at a time and marks its tab. The first page is the one
// shown when the menu opens.
#include <string>
#include <vector>

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core

namespace content::menu {

struct SettingsPage {
  std::string tabName;  // the tab button's object name
  std::string key;      // its caption's string-table key
  platform::core::GameObject* page;
};

// Lays the tabs out on `panel` and shows the first page.
void BuildSettingsTabs(platform::core::Transform& panel, const std::vector<SettingsPage>& pages);

// The controls page: invert look, tilt or on-screen steering,
// auto-accelerate, the tilt's sensitivity and neutral zone sliders and the
// calibrate button, wired to a `game::ui::ControlSettings` on the page, and
// the button "TouchLayoutButton" that opens the touch layout editor.
void BuildControlsPage(platform::core::Transform& page);

// The sound page: master, effects and music sliders (0-100 %) and the mute
// check box, wired to a `game::ui::SoundSettings` on the page.
void BuildSoundPage(platform::core::Transform& page);

}  // namespace content::menu
