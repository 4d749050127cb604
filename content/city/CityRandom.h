#pragma once
// The city's private generator (SplitMix64): the same draws on every machine
// and no draw from the engine's generator, so the game's random sequence is
// the same whether or not the city was built. Integer ranges exclude the
// upper bound; float ranges include both ends.
#include <cstdint>

namespace content::city {

class CityRandom {
 public:
  explicit CityRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Range(int min, int max) {
    if (max <= min) return min;
    return min + static_cast<int>(Next() % static_cast<uint64_t>(max - min));
  }
  float Range(float min, float max) { return min + (max - min) * Unit(); }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }
  bool Chance(float p) { return Unit() < p; }

 private:
  uint64_t state_;
};

}  // namespace content::city
