/*
 * Reduces a running engine to one 64-bit number. Compute feeds values through a StateDigest, which
 * folds each byte into the result so far, so the order of the steps is part of the hash.
 * Registered parts sit in one process-wide map and run last.
 */
#include "platform/input/StateHash.h"

#include "platform/core/Engine.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace platform::input {

namespace {
// The map sorts by name, so the hash does not depend on the order in which parts were added. Being
// a function's static, it exists before the first AddPart, even one made during start-up.
std::map<std::string, StateHash::Part>& Parts() {
  static std::map<std::string, StateHash::Part> parts;
  return parts;
}
}  // namespace

void StateDigest::Bytes(const void* p, size_t n) {
  auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    h_ ^= b[i];
    h_ *= 1099511628211ull;
  }
}

void StateDigest::Float(float f) {
  // Adding +0 turns -0 into +0; their bit patterns differ, so equal values would otherwise hash
  // differently.
  f += 0.0f;
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Bytes(&u, 4);
}

void StateDigest::Double(double d) {
  d += 0.0;
  uint64_t u;
  std::memcpy(&u, &d, 8);
  Bytes(&u, 8);
}

void StateDigest::String(const std::string& s) {
  // The length goes first so that "ab" then "c" differs from "a" then "bc".
  Int(static_cast<int64_t>(s.size()));
  Bytes(s.data(), s.size());
}

void StateHash::AddPart(const std::string& name, Part part) {
  Parts()[name] = std::move(part);
}

uint64_t StateHash::Compute(const core::Engine& engine) {
  auto& e = const_cast<core::Engine&>(engine);  // read-only use of the accessors
  StateDigest h;
  const core::TimeState& t = e.time();
  h.Int(t.frameCount);
  h.Double(t.time);
  h.Double(t.unscaledTime);
  h.Float(t.timeScale);
  // The generator's state, read through a copy so the game's draws are untouched.
  core::RandomGenerator probe = e.random();
  for (int i = 0; i < 4; ++i) h.Int(probe.NextU32());
  for (const auto& o : e.objects()) {
    if (!o || o->IsDestroyed()) continue;
    h.String(o->name());
    h.Int(o->activeSelf() ? 1 : 0);
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h.Float(f);
  }
  for (const auto& [name, part] : Parts()) {
    h.String(name);
    part(h);
  }
  return h.value();
}

std::string StateHash::Hex(uint64_t hash) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace platform::input
