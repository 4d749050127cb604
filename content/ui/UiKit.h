/*
 * Each builder creates a child of the given parent and returns a reference for further settings:
 * Canvas and Rect give the object, the others their main component. Rounded is the exception,
 * changing an existing image. Anchors choose the place in the parent, then position and size
 * adjust the rectangle from there.
 */
#pragma once
// Small builders for the widgets the scenes lay out: canvases, anchored
// rectangles, panels, labels and buttons, in the 1920x1080 reference frame.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform::ui {
// Declared only, since the builders just return references; code that sets fields on a result
// includes the widget's own header.
class Image;
class Label;
class Button;
}  // namespace platform::ui

namespace content::ui {

// Corners as fractions of the parent, with y = 1 at the top. Equal min and max pin the widget to
// one point, different ones stretch it; the default is the centre.
struct Anchors {
  platform::Vec2 min{0.5f, 0.5f};
  platform::Vec2 max{0.5f, 0.5f};
};
inline constexpr Anchors kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchors kStretch{{0.0f, 0.0f}, {1.0f, 1.0f}};
inline constexpr Anchors kTopLeft{{0.0f, 1.0f}, {0.0f, 1.0f}};
inline constexpr Anchors kTopRight{{1.0f, 1.0f}, {1.0f, 1.0f}};
inline constexpr Anchors kBottomLeft{{0.0f, 0.0f}, {0.0f, 0.0f}};
inline constexpr Anchors kBottomRight{{1.0f, 0.0f}, {1.0f, 0.0f}};
inline constexpr Anchors kTop{{0.5f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchors kBottom{{0.5f, 0.0f}, {0.5f, 0.0f}};
inline constexpr Anchors kRight{{1.0f, 0.5f}, {1.0f, 0.5f}};
inline constexpr Anchors kLeft{{0.0f, 0.5f}, {0.0f, 0.5f}};

platform::core::GameObject& Canvas(const std::string& name, platform::core::Transform* parent, int sortOrder);
platform::core::GameObject& Rect(const std::string& name, platform::core::Transform* parent, Anchors anchors,
                                 platform::Vec2 position, platform::Vec2 size);
platform::ui::Image& Panel(const std::string& name, platform::core::Transform* parent, Anchors anchors,
                           platform::Vec2 position, platform::Vec2 size, platform::Vec4 color);
// Gives a panel rounded corners of `radius` reference pixels.
void Rounded(platform::ui::Image& image, int radius);
// Text is white unless a colour is given.
platform::ui::Label& Text(const std::string& name, platform::core::Transform* parent, Anchors anchors,
                          platform::Vec2 position, platform::Vec2 size, const std::string& text, float fontSize,
                          platform::Vec4 color = {1, 1, 1, 1});
platform::ui::Button& TextButton(const std::string& name, platform::core::Transform* parent, Anchors anchors,
                                 platform::Vec2 position, platform::Vec2 size, const std::string& text,
                                 platform::Vec4 color);

}  // namespace content::ui
