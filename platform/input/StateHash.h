#pragma once
// A fingerprint of a running game: the frame count, game and real time, the
// time scale, the generator's state, every live object's name, active flag
// and world pose, in creation order, and then the parts of the game's state
// the engine layer cannot see, added by name with AddPart (what the player
// owns: money, guns, ammunition, grenades, wanted level, health, the parked
// car). Two runs that reach the same hash are in the same state for
// everything a player can see or own. Printed at the end of recorded and
// replayed runs so a replay can be checked against its recording.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::core {
class Engine;
}

namespace platform::input {

// FNV-1a over the values given, in order.
class StateDigest {
 public:
  void Bytes(const void* p, size_t n);
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Float(float f);  // -0 and +0 alike
  void Double(double d);
  void String(const std::string& s);
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

class StateHash {
 public:
  using Part = std::function<void(StateDigest&)>;
  static uint64_t Compute(const core::Engine& engine);
  // Adds a part to every later hash of this process, in name order after the
  // engine's own state; a second part of the same name replaces the first.
  static void AddPart(const std::string& name, Part part);
  // Sixteen hexadecimal digits.
  static std::string Hex(uint64_t hash);
};

}  // namespace platform::input
