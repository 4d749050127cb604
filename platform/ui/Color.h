#pragma once
// Colours of widgets: RGBA floats 0..1 (a plain Vec4, so builders can write
// {r, g, b, a}), a few named colours and the packing used by the draw list.
#include "platform/core/Math.h"
#include "platform/ui/DrawList.h"

#include <optional>
#include <string_view>

namespace platform::ui {

using Color = Vec4;

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
// The house look: dark translucent panels, light text, one warm accent.
inline constexpr Color kPanel{0.08f, 0.10f, 0.14f, 0.78f};
inline constexpr Color kPanelLight{0.20f, 0.24f, 0.31f, 0.90f};
inline constexpr Color kAccent{1.0f, 0.71f, 0.16f, 1};
inline constexpr Color kText{0.96f, 0.97f, 0.98f, 1};
inline constexpr Color kTextDim{0.70f, 0.74f, 0.80f, 1};
}  // namespace colors

inline uint32_t PackColor(const Color& c) {
  return PackRgba(c.r, c.g, c.b, c.a);
}

// "#RRGGBB", "#RRGGBBAA" or a plain colour name (red, white, orange, ...).
std::optional<Color> ParseColor(std::string_view text);

}  // namespace platform::ui
