// Button builders shared by the heads-up display's parts.
#include "content/hud/HudPalette.h"
#include "content/hud/HudParts.h"
#include "content/ui/UiKit.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Shapes.h"

namespace content::hud {

using namespace platform;

// Builds the round icon buttons and the captioned buttons shared by the display's parts, and wraps
// actions on the manager in a form that fits onClick. OnHud keeps a handle instead of the
// reference, looks the manager up at each call and drops the action when it is gone. Both button
// builders accept an empty onClick and then attach no listener for it.
std::function<void()> OnHud(game::ui::UIManager& hud, std::function<void(game::ui::UIManager&)> action) {
  return [target = core::RefTo(&hud), action = std::move(action)] {
    if (auto* h = target.get()) action(*h);
  };
}

platform::ui::Button& IconButton(const std::string& name, core::Transform& parent, const ui::Anchors& anchors,
                                 Vec2 position, float size, platform::ui::Icon icon, Vec4 tint,
                                 std::function<void()> onClick) {
  auto& disc = ui::Panel(name, &parent, anchors, position, {size, size}, palette::Backing(0.6f));
  disc.sprite = platform::ui::Shapes::Circle(256);
  auto& glyph = ui::Panel(name + "Icon", &disc.transform(), ui::kStretch, {0, 0}, {-size * 0.45f, -size * 0.45f}, tint);
  glyph.sprite = platform::ui::IconFactory::Get(icon);
  // Pointer hits are left to the disc, which carries the Button.
  glyph.raycastTarget = false;
  glyph.preserveAspect = true;
  auto& button = disc.gameObject().AddComponent<platform::ui::Button>();
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

platform::ui::Button& CaptionButton(const std::string& name, core::Transform& parent, const ui::Anchors& anchors,
                                    Vec2 position, Vec2 size, const std::string& caption, Vec4 color,
                                    std::function<void()> onClick) {
  auto& button = ui::TextButton(name, &parent, anchors, position, size, caption, color);
  // Added before onClick so the sound comes first. The manager is looked up at the click, so the
  // button can be built before it exists.
  button.onClick.AddListener([] {
    if (auto* hud = game::ui::UIManager::Instance()) hud->DigitalButtonSound();
  });
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace content::hud
