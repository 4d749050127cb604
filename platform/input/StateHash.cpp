#include "platform/input/StateHash.h"

#include "platform/core/Engine.h"

#include <cstdio>
#include <cstring>

namespace platform::input {

namespace {

class Fnv {
 public:
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(T v) {
    Bytes(&v, sizeof v);
  }
  void Float(float f) {
    f += 0.0f;  // -0 and +0 hash alike
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Value(u);
  }
  void Double(double d) {
    d += 0.0;
    uint64_t u;
    std::memcpy(&u, &d, 8);
    Value(u);
  }
  void String(const std::string& s) {
    Value(static_cast<uint64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

uint64_t StateHash::Compute(const core::Engine& engine) {
  auto& e = const_cast<core::Engine&>(engine);  // read-only use of the accessors
  Fnv h;
  const core::TimeState& t = e.time();
  h.Value(t.frameCount);
  h.Double(t.time);
  h.Double(t.unscaledTime);
  h.Float(t.timeScale);
  // The generator's state, read through a copy so the game's draws are untouched.
  core::RandomGenerator probe = e.random();
  for (int i = 0; i < 4; ++i) h.Value(probe.NextU32());
  for (const auto& o : e.objects()) {
    if (!o || o->IsDestroyed()) continue;
    h.String(o->name());
    h.Value(static_cast<uint8_t>(o->activeSelf()));
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h.Float(f);
  }
  return h.value();
}

std::string StateHash::Hex(uint64_t hash) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace platform::input
