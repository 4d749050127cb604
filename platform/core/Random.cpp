/*
 * Expands a 64-bit seed into four 32-bit state words, steps them with shifts, xors and rotations,
 * and shapes the raw draws into integers, floats and points. The integer range and the point
 * functions draw again when a candidate is rejected, so one call can use a varying number of raw
 * draws. The static Random functions forward to the current engine's generator; its callers share
 * one sequence, and an extra draw shifts every later result.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace platform::core {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must stay within 1 to 31, since a shift by 32 is undefined.
inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // The step maps an all-zero state to itself, so every draw would be 0.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // Saved now because s_[1] is overwritten before this value is mixed into s_[2].
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first: max - min can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift with rejection: unbiased.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, the count of low words to reject: 4 for a span of 6. It is below
    // span, so the test above skips the division for most draws when span is small.
    uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  // The high word is the offset. For Range(10, 16), a draw of 2147483649 gives high word 3 and low
  // word 6, which is accepted, so the result is 13.
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

// 24 bits convert to float exactly, and dividing by 2^24 - 1 lets the largest draw reach 1.
float RandomGenerator::Value() { return static_cast<float>(NextU32() >> 8) / 16777215.0f; }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 RandomGenerator::InsideUnitCircle() {
  for (;;) {
    // One draw per statement: the order of a call's arguments is up to the
    // compiler, and the same seed must give the same point on every one.
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    Vec2 p(x, y);
    // Corner points are redrawn, not scaled inward, which keeps the density even.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 RandomGenerator::InsideUnitSphere() {
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float z = Range(-1.0f, 1.0f);
    Vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 RandomGenerator::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float len = glm::length(p);
    // Near the centre the division would magnify rounding, or divide by zero.
    if (len > 1e-4f) return p / len;
  }
}

RandomGenerator& Random::Generator() { return Engine::Current().random(); }
void Random::Seed(uint64_t seed) { Generator().Seed(seed); }
int Random::Range(int min, int max) { return Generator().Range(min, max); }
float Random::Range(float min, float max) { return Generator().Range(min, max); }
float Random::Value() { return Generator().Value(); }
Vec2 Random::InsideUnitCircle() { return Generator().InsideUnitCircle(); }
Vec3 Random::InsideUnitSphere() { return Generator().InsideUnitSphere(); }
Vec3 Random::OnUnitSphere() { return Generator().OnUnitSphere(); }

}  // namespace platform::core
