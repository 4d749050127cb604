/*
 * Emits particles from a shaped source and moves them in world space until their lifetime ends.
 * OnFrame passes the frame time to Simulate, which fires due bursts, adds the steady emission,
 * then ages and moves the particles and removes the dead. Play rewinds the emission clock without
 * touching live particles. New particles come from EmitOne by way of Emit, which enforces
 * maxParticles and does nothing without a current engine, since that supplies the random
 * generator.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>

namespace platform::render {

namespace {
constexpr float kGravity = 9.81f;

float Draw(core::RandomGenerator& rng, const FloatRange& r) {
  // A constant or reversed range returns min without drawing from the generator, so it does not
  // advance the random sequence.
  return r.max > r.min ? rng.Range(r.min, r.max) : r.min;
}
}  // namespace

void ParticleSystem::Describe(core::TypeBuilder<ParticleSystem>& t) {
  t.Name("ParticleSystem");
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Clear", &ParticleSystem::Clear);
}

ParticleSystem::~ParticleSystem() {
  if (system_) system_->Unregister(this);
}

void ParticleSystem::Play() {
  // nextBurst_ is a cursor that only moves forward within a cycle, so the bursts must be in time
  // order.
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
  sinceFlash_ = 0.0f;
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f) Emit(bursts[nextBurst_++].count);
}

void ParticleSystem::Stop(bool clearParticles) {
  playing_ = false;
  emitting_ = false;
  if (clearParticles) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  if (!core::Engine::HasCurrent()) return;
  // Room for the most this system can hold, taken at its first emission and
  // kept: a running effect never grows its list in the middle of a frame.
  const auto most = static_cast<size_t>(std::max(maxParticles, 0));
  if (particles_.capacity() < most) particles_.reserve(most);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(maxParticles, 0); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  core::RandomGenerator& rng = core::Engine::Current().random();
  Vec3 localPos(0.0f), localDir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Point:
      localDir = rng.OnUnitSphere();
      break;
    case ParticleShape::Cone: {
      // One disc sample sets both the start point and the tilt, so particles starting near the rim
      // lean out furthest, up to shapeAngle.
      Vec2 disc = rng.InsideUnitCircle();
      float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDegToRad);
      localDir = glm::normalize(Vec3(disc * spread, 1.0f));
      localPos = Vec3(disc * shapeRadius, 0.0f);
      break;
    }
    case ParticleShape::Sphere: {
      Vec3 p = rng.InsideUnitSphere();
      float len = glm::length(p);
      localDir = len > 1e-4f ? p / len : rng.OnUnitSphere();
      localPos = p * shapeRadius;
      break;
    }
  }
  const core::Transform& t = transform();
  Particle p;
  p.position = t.TransformPoint(localPos);
  p.velocity = t.TransformDirection(localDir) * Draw(rng, startSpeed);
  p.lifetime = std::max(Draw(rng, startLifetime), 1e-3f);
  p.size = std::max(Draw(rng, startSize), 0.0f);
  p.rotation = Draw(rng, startRotation);
  p.spin = Draw(rng, angularVelocity);
  float c = rng.Value();
  p.color = startColor.a + (startColor.b - startColor.a) * c;
  particles_.push_back(p);
}

float ParticleSystem::flashNow() const {
  if (flashDuration <= 0.0f || flashIntensity <= 0.0f || sinceFlash_ >= flashDuration) return 0.0f;
  return flashIntensity * (1.0f - sinceFlash_ / flashDuration);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  sinceFlash_ += dt;
  if (playing_ && emitting_) {
    time_ += dt;
    // The floor lets the loop below end even when duration is 0, as each turn subtracts one cycle.
    float cycle = std::max(duration, 1e-3f);
    for (;;) {
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= std::min(time_, cycle))
        Emit(bursts[nextBurst_++].count);
      if (time_ < cycle) break;
      if (!looping) {
        emitting_ = false;
        break;
      }
      // A step may cross the end of a cycle. With duration 1, time_ 0.9 and dt 0.3 the clock
      // reaches 1.2: bursts up to 1 fire, then time_ becomes 0.2 and the next turn fires those up
      // to 0.2.
      time_ -= cycle;
      nextBurst_ = 0;
    }
    if (emitting_ && emissionRate > 0.0f) {
      // The fraction is carried over: at 25 per second and dt 0.1, 2.5 gives 2 particles now and 3
      // in the next step.
      emitCarry_ += emissionRate * dt;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
  }
  Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Clamped so that a large drag * dt stops a particle instead of reversing it.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
}

void ParticleSystem::OnEnable() {
  system_ = &core::Engine::Current().System<RenderSystem>();
  system_->Register(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (system_) system_->Unregister(this);
}

void ParticleSystem::OnFrame() {
  Simulate(core::Time::deltaTime());
}

}  // namespace platform::render
