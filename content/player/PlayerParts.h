#pragma once
// Pieces of the player rig that tests and other content may reuse.
#include "platform/animation/AnimatorController.h"

namespace content::player {

// The body's capsule (centred on the body's origin) and the eye above it.
inline constexpr float kBodyRadius = 0.35f;
inline constexpr float kBodyHeight = 1.8f;
inline constexpr float kEyeHeight = 0.7f;  // above the body's origin (1.6 m above the feet)
// The body's origin above the spawn point (feet on the ground plus a little).
inline constexpr float kBodyLift = 0.95f;
// Forward metres per second of the walk clip at "walkSpeed" 1: a brisk
// jog, so a 75 m block takes under 20 s on foot (people stroll at 2 m/s,
// police pursue at 6 m/s).
inline constexpr float kWalkMetresPerSecond = 4.0f;

// The body's state machine: the looping walk clip whose root motion is
// weighted by "walkSpeed" on the base layer, and an "Aim" layer that brings
// the arm rig ("Eye/Arms") towards the middle while the bool "Aim" is set.
// "ShowFx" is declared for the pause blur.
platform::animation::ControllerPtr BodyController();

}  // namespace content::player
