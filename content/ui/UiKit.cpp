/*
 * Builds widgets in layers: Rect creates an object with its rectangle, Panel and Text add an image
 * or a label to one, and TextButton combines a rounded panel, a button and a child label. Parents
 * must exist first, as each object is created directly under the one passed in.
 */
#include "content/ui/UiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"

namespace content::ui {

using namespace platform;
using namespace platform::core;

GameObject& Canvas(const std::string& name, Transform* parent, int sortOrder) {
  auto& o = GameObject::Create(name, parent);
  o.AddComponent<platform::ui::Canvas>().sortOrder = sortOrder;
  // Anchors from corner to corner make the canvas rectangle span its whole parent.
  auto& rt = o.AddComponent<platform::ui::RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  return o;
}

GameObject& Rect(const std::string& name, Transform* parent, Anchors anchors, Vec2 position, Vec2 size) {
  auto& o = GameObject::Create(name, parent);
  auto& rt = o.AddComponent<platform::ui::RectTransform>();
  rt.anchorMin = anchors.min;
  rt.anchorMax = anchors.max;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

platform::ui::Image& Panel(const std::string& name, Transform* parent, Anchors anchors, Vec2 position, Vec2 size,
                           Vec4 color) {
  auto& img = Rect(name, parent, anchors, position, size).AddComponent<platform::ui::Image>();
  img.color = color;
  return img;
}

void Rounded(platform::ui::Image& image, int radius) {
  // Image and border must come from the same radius, or the slices would cut through the corners.
  image.SetSliced(platform::ui::Shapes::RoundedPanel(radius), platform::ui::Shapes::RoundedPanelBorder(radius));
}

platform::ui::Label& Text(const std::string& name, Transform* parent, Anchors anchors, Vec2 position, Vec2 size,
                          const std::string& text, float fontSize, Vec4 color) {
  auto& label = Rect(name, parent, anchors, position, size).AddComponent<platform::ui::Label>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

platform::ui::Button& TextButton(const std::string& name, Transform* parent, Anchors anchors, Vec2 position,
                                 Vec2 size, const std::string& text, Vec4 color) {
  auto& bg = Panel(name, parent, anchors, position, size, color);
  Rounded(bg, 24);
  // The button shares the background's object, so position and size are set once.
  auto& button = bg.gameObject().AddComponent<platform::ui::Button>();
  // Stretched anchors with no offset make the label fill the button. The font follows its height:
  // 100 high gives 42.
  auto& label = Text(name + "Label", &bg.transform(), kStretch, {0, 0}, {0, 0}, text, size.y * 0.42f,
                     {0.08f, 0.08f, 0.1f, 1});
  label.alignment = platform::ui::TextAnchor::MiddleCenter;
  label.bold = true;
  return button;
}

}  // namespace content::ui
