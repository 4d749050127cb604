#pragma once
// Particles simulated on the CPU in world space with the engine's generator
// and drawn as camera-facing quads, batched by texture and blend mode.
// Emission follows the object's pose at the moment of emission, so moving
// the object and calling Play() replays the effect at the new place while
// earlier particles live out where they were. Play() restarts the emission
// clock (bursts fire again); Stop() ends emission (and removes the live
// particles when asked); Emit(n) adds a one-shot burst now. `isPlaying()` is
// true from Play() until emission has ended and the last particle has died,
// and false after Stop(). Simulation runs in OnFrame with the scaled frame
// time. An optional flash adds a short point light at the emitter (explosions).
#include "platform/core/Component.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform::render {

class RenderSystem;

struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ColorRange {
  Vec4 a{1.0f}, b{1.0f};
  ColorRange() = default;
  ColorRange(const Vec4& c) : a(c), b(c) {}  // NOLINT
  ColorRange(const Vec4& lo, const Vec4& hi) : a(lo), b(hi) {}
};

enum class ParticleShape { Point, Cone, Sphere };

struct ParticleBurst {
  float time = 0;  // seconds after Play()
  int count = 0;
};

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Vec4 color{1.0f};
  float size = 1.0f;  // at birth
  float age = 0.0f;
  float lifetime = 1.0f;
  float rotation = 0.0f;  // degrees about the view axis
  float spin = 0.0f;      // degrees per second
};

class ParticleSystem : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ParticleSystem>& t);
  ~ParticleSystem() override;

  // ---- main ----
  float duration = 1.0f;  // emission time of one cycle, seconds
  bool looping = false;
  bool playOnAwake = false;  // starts when enabled
  int maxParticles = 256;
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{2.0f};
  FloatRange startSize{0.2f};
  FloatRange startRotation{0.0f};
  FloatRange angularVelocity{0.0f};
  ColorRange startColor;
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  float drag = 0.0f;             // fraction of speed lost per second
  // ---- emission ----
  float emissionRate = 0.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // ---- shape (local +z is the cone's axis) ----
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // cone half angle, degrees
  float shapeRadius = 0.0f;  // emission from a disc / ball of this radius
  // ---- over lifetime ----
  float endSize = 1.0f;   // size factor at death
  float endAlpha = 0.0f;  // alpha factor at death
  Vec3 endTint{1.0f};     // colour factor at death
  // ---- look ----
  core::ImagePtr texture;  // null: a soft round dot
  bool additive = false;
  // ---- flash ----
  float flashIntensity = 0.0f;
  float flashRange = 0.0f;
  float flashDuration = 0.0f;
  Vec3 flashColor{1.0f, 0.7f, 0.35f};

  void Play();
  void Stop(bool clearParticles = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }
  bool isEmitting() const { return playing_ && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }
  // Current flash strength (0 when none).
  float flashNow() const;

  // Advances the simulation by `dt` seconds (OnFrame calls it with the frame time).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  friend class RenderSystem;
  void EmitOne();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  float sinceFlash_ = 1e9f;
  RenderSystem* system_ = nullptr;
};

}  // namespace platform::render
