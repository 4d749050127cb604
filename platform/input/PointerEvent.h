#pragma once
// A pointer change this frame for the interface widgets: a finger or the
// left mouse button pressed, released or moved. Positions as for touches
// (pixels, origin bottom-left). The mouse pointer has id kMousePointerId; a
// finger's pointer id is its touch fingerId. Widgets derive enter and exit
// from the positions.
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::input {

// The integer values are stored in input journals; do not reorder.
enum class PointerKind : uint8_t { Pressed = 0, Released = 1, Moved = 2 };

inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  int id = kMousePointerId;
  Vec2 position{0.0f};
  PointerKind kind = PointerKind::Moved;
};

}  // namespace platform::input
