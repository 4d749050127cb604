#pragma once
// The game's icons, drawn from primitives into white pictures with alpha
// (tint them with Image::color): each made once per size and shared.
#include "platform/core/Image.h"

#include <optional>
#include <string_view>

namespace platform::ui {

enum class Icon {
  Circle,
  Ring,
  Arrow,
  Star,
  Gear,
  Phone,
  MapPin,
  Pause,
  Car,
  Gun,
  Grenade,
  Fist,
  Crosshair,
};

class IconFactory {
 public:
  static constexpr int kIconCount = 13;
  // The icon at `size` pixels square (clamped to 8..1024).
  static core::ImagePtr Get(Icon icon, int size = 128);
  // Lower-case name ("map-pin", "crosshair", ...) and back.
  static std::string_view Name(Icon icon);
  static std::optional<Icon> FromName(std::string_view name);
  // Signed distance of the icon at p (-1..1, y up; negative inside).
  static float Distance(Icon icon, float px, float py);
};

}  // namespace platform::ui
