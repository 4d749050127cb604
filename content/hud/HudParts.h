#pragma once
// The pieces of the heads-up display canvas, each built into the canvas and
// wired to UIManager (see Hud.cpp for the order and the layout plan).
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/IconFactory.h"

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core
namespace platform::ui {
class Button;
class Image;
}  // namespace platform::ui
namespace game::ui {
class HudEffects;
class UIManager;
}  // namespace game::ui
namespace content {
struct CityLayout;
namespace ui {
struct Anchors;
}
}  // namespace content

namespace content::hud {

// A widget action on the display's manager, reached through a handle: a
// widget that outlives the manager does nothing.
std::function<void()> OnHud(game::ui::UIManager& hud, std::function<void(game::ui::UIManager&)> action);

// A round button with an icon (and an optional caption under it).
platform::ui::Button& IconButton(const std::string& name, platform::core::Transform& parent, const ui::Anchors& anchors,
                                 platform::Vec2 position, float size, platform::ui::Icon icon,
                                 platform::Vec4 tint, std::function<void()> onClick);
// A rounded button with a caption in the house style; a click plays the
// display's digital button sound before `onClick`.
platform::ui::Button& CaptionButton(const std::string& name, platform::core::Transform& parent,
                                    const ui::Anchors& anchors, platform::Vec2 position, platform::Vec2 size,
                                    const std::string& caption, platform::Vec4 color, std::function<void()> onClick);

// Joystick, fire, aim, weapon switch, look back, bullet counter: the on-foot set.
platform::core::GameObject& BuildFootControls(platform::core::Transform& canvas, game::ui::UIManager& hud);
// Collect money, buy gun, buy ammo and drive, hidden at start.
void BuildContextButtons(platform::core::Transform& canvas, game::ui::UIManager& hud);
// Pause, map, phone, save and tutorial buttons, the frame-rate label.
void BuildMenuButtons(platform::core::Transform& canvas, game::ui::UIManager& hud);
// The praise label, the damage flash and the game-over banner.
void BuildMessages(platform::core::Transform& canvas, game::ui::UIManager& hud, game::ui::HudEffects& effects);
void BuildPausePanel(platform::core::Transform& canvas, game::ui::UIManager& hud, game::ui::HudEffects& effects);
void BuildTutorial(platform::core::Transform& canvas, game::ui::UIManager& hud);
void BuildMap(platform::core::Transform& canvas, game::ui::UIManager& hud, const CityLayout& city);
void BuildMiniMap(platform::core::Transform& canvas, game::ui::UIManager& hud, const CityLayout& city);
// The game controller: the on-screen controls hidden while it is used, the
// focus ring over the open panel on `panels` (HudPad.cpp).
void BuildHudPad(platform::core::GameObject& managers, game::ui::UIManager& hud, platform::core::GameObject& panels);

}  // namespace content::hud
