#pragma once
// One finger on the screen this frame. Positions are in screen pixels with
// the origin at the bottom-left corner, y up; `deltaPosition` is the movement
// since the previous frame (zero in the Began frame).
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::input {

// The integer values are stored in input journals; do not reorder.
enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// The finger the desktop's mouse look is (the right button held, or the
// relative look): the back end puts it on the screen and moves it with the
// mouse, so a look that keeps touches to part of the screen can still take
// it from anywhere. Stored in input journals like any finger id.
inline constexpr int kMouseLookFingerId = 100;

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform::input
