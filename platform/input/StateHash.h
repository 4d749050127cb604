#pragma once
// A fingerprint of a running game: the frame count, game and real time, the
// time scale, the generator's state, and every live object's name, active
// flag and world pose, in creation order. Two runs that reach the same hash
// are in the same state for everything a player can see. Printed at the end
// of recorded and replayed runs so a replay can be checked against its
// recording.
#include <cstdint>
#include <string>

namespace platform::core {
class Engine;
}

namespace platform::input {

class StateHash {
 public:
  static uint64_t Compute(const core::Engine& engine);
  // Sixteen hexadecimal digits.
  static std::string Hex(uint64_t hash);
};

}  // namespace platform::input
