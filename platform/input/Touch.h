#pragma once
// One finger on the screen this frame. Positions are in screen pixels with
// the origin at the bottom-left corner, y up; `deltaPosition` is the movement
// since the previous frame (zero in the Began frame).
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::input {

// The integer values are stored in input journals; do not reorder.
enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform::input
