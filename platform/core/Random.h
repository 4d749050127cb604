#pragma once
// The engine's one seedable generator (xoshiro128**). Integer ranges exclude
// the upper bound, float ranges include both ends. Same seed, same draws, on
// every machine.
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::core {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // [min, max) for integers; max <= min gives min.
  int Range(int min, int max);
  // [min, max] for floats.
  float Range(float min, float max);
  // [0, 1] inclusive.
  float Value();
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();

 private:
  uint32_t s_[4];
};

// Static access to the current engine's generator.
class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float Value();
  static Vec2 InsideUnitCircle();
  static Vec3 InsideUnitSphere();
  static Vec3 OnUnitSphere();
  static RandomGenerator& Generator();
};

}  // namespace platform::core
