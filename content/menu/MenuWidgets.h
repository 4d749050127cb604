#pragma once
// Widget builders of the main menu, in the 1920x1080 reference frame: labels
// translated on their first frame, buttons with icons, toggles, sliders and
// the pictures the menu draws from primitives (check mark, social icons).
#include <string>

#include "content/ui/UiKit.h"
#include "platform/core/Image.h"

namespace platform::ui {
class Toggle;
class Slider;
}  // namespace platform::ui

namespace content::menu {

// A label whose text is the string-table text of `key` (set on its first
// frame, in the run's language).
platform::ui::Label& LocText(const std::string& name, platform::core::Transform* parent, ui::Anchors anchors,
                             platform::Vec2 position, platform::Vec2 size, const std::string& key, float fontSize,
                             platform::Vec4 color = {1, 1, 1, 1});
// A rounded button whose caption is translated from `key`; `icon` (may be
// null) sits at its left.
platform::ui::Button& MenuButton(const std::string& name, platform::core::Transform* parent, ui::Anchors anchors,
                                 platform::Vec2 position, platform::Vec2 size, const std::string& key,
                                 platform::Vec4 color, platform::Vec4 textColor, platform::core::ImagePtr icon);
// A round button showing only `icon`.
platform::ui::Button& RoundIconButton(const std::string& name, platform::core::Transform* parent, ui::Anchors anchors,
                                      platform::Vec2 position, float diameter, platform::Vec4 color,
                                      platform::core::ImagePtr icon);
// A check box with its translated caption on the right.
platform::ui::Toggle& CheckBox(const std::string& name, platform::core::Transform* parent, ui::Anchors anchors,
                               platform::Vec2 position, const std::string& key);
// A horizontal slider (track, fill, round handle) of the given width.
platform::ui::Slider& MenuSlider(const std::string& name, platform::core::Transform* parent, ui::Anchors anchors,
                                 platform::Vec2 position, float width, float minValue, float maxValue,
                                 bool wholeNumbers);

platform::core::ImagePtr CheckMarkPicture();
platform::core::ImagePtr MicroblogPicture();  // a speech bubble
platform::core::ImagePtr VideoPicture();      // a screen with a play sign
platform::core::ImagePtr PhotosPicture();     // a camera
platform::core::ImagePtr ClosePicture();      // a cross
platform::core::ImagePtr TrashPicture();      // a bin
platform::core::ImagePtr MailPicture();       // an envelope
platform::core::ImagePtr ShieldPicture();     // a shield
platform::core::ImagePtr GamesPicture();      // four tiles
// A horizontal fade from opaque (left) to clear (right).
platform::core::ImagePtr VeilPicture();

}  // namespace content::menu
