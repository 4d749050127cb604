// Particle systems on the CPU: play / stop / emit, bursts, move-and-replay,
// gravity, the flash light, and determinism under the seeded generator.
#include "tests/support/TestWorld.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

using namespace platform;
using namespace platform::render;

class RenderParticles : public testing_support::TestWorld {
 protected:
  // Each call adds a new object whose system is set up but not yet playing, so a test can change
  // the fields before it calls Play. Both bursts together give 15 particles, born by 0.1 s. With
  // lifetimes of 0.4 to 0.5 s, the last of them is due to die at about 0.6 s.
  ParticleSystem& MakeSparks(const Vec3& at) {
    core::GameObject& o = core::GameObject::Create("Sparks");
    o.transform().SetPosition(at);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.duration = 0.2f;
    ps.startLifetime = FloatRange(0.4f, 0.5f);
    ps.startSpeed = 4.0f;
    ps.bursts = {{0.0f, 10}, {0.1f, 5}};
    return ps;
  }
};

TEST_F(RenderParticles, PlayBurstsLiveOutAndEndPlaying) {
  ParticleSystem& ps = MakeSparks(Vec3(0.0f));
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 10);  // the burst at 0 fires at once
  StepSeconds(0.15);
  EXPECT_EQ(ps.particleCount(), 15);
  EXPECT_FALSE(ps.isEmitting() && ps.time() > ps.duration);
  // The clock is now at 0.35 s, past the 0.2 s duration but short of the shortest lifetime of 0.4
  // s.
  StepSeconds(0.2);
  EXPECT_TRUE(ps.isPlaying());  // emission over, particles still alive
  EXPECT_FALSE(ps.isEmitting());
  StepSeconds(0.5);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(RenderParticles, StopEndsPlayingAndCanClear) {
  ParticleSystem& ps = MakeSparks(Vec3(0.0f));
  ps.Play();
  // After a Stop, isPlaying is false at once even with particles alive, unlike a natural end,
  // where it stays true until the last one dies.
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 10);  // live particles fade on their own
  Step();
  EXPECT_EQ(ps.particleCount(), 10);  // and no more are born
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticles, EmitAddsOneShotBurstsUpToTheCap) {
  ParticleSystem& ps = MakeSparks(Vec3(0.0f));
  ps.maxParticles = 12;
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 5);
  EXPECT_FALSE(ps.isPlaying());
  // With 5 alive and a cap of 12, only 7 of these 20 are born. The negative count below adds and
  // removes nothing.
  ps.Emit(20);
  EXPECT_EQ(ps.particleCount(), 12);
  ps.Emit(-3);
  EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(RenderParticles, MoveAndReplayEmitsAtTheNewPlace) {
  ParticleSystem& ps = MakeSparks(Vec3(0.0f));
  // With no speed a particle stays where it was born, so its position tells where it was emitted.
  ps.startSpeed = 0.0f;
  ps.Play();
  ps.transform().SetPosition(Vec3(50, 0, 0));
  // A second Play without a Stop starts from time 0 again, so the burst of 10 fires once more and
  // the old particles are kept. New ones go behind them in the list, hence the two index ranges
  // below.
  ps.Play();
  ASSERT_EQ(ps.particleCount(), 20);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(ps.particles()[i].position.x, 0.0f, 1e-4f);
  for (int i = 10; i < 20; ++i) EXPECT_NEAR(ps.particles()[i].position.x, 50.0f, 1e-4f);
}

TEST_F(RenderParticles, ConeAimsAlongForwardAndGravityPullsDown) {
  ParticleSystem& ps = MakeSparks(Vec3(0.0f));
  ps.transform().SetEulerAngles(Vec3(0, 90, 0));  // forward is +x
  ps.shapeAngle = 10.0f;
  ps.gravityModifier = 1.0f;
  ps.Play();
  // The start speed is 4, so a direction within 10 degrees of +x keeps at least 4 * cos(10), about
  // 3.94. The 3.9 leaves room for rounding.
  for (const Particle& p : ps.particles()) EXPECT_GT(p.velocity.x, 3.9f * std::cos(10.0f * kDegToRad));
  float vy = ps.particles()[0].velocity.y;
  // Six steps of 0.05 s make 0.3 s, below the shortest lifetime, so particle 0 is still the same
  // one.
  Step(6, 0.05f);
  EXPECT_NEAR(ps.particles()[0].velocity.y, vy - 9.81f * 0.3f, 1e-3f);
}

TEST_F(RenderParticles, LoopingRateAndTimeScale) {
  ParticleSystem& ps = MakeSparks(Vec3(0.0f));
  ps.bursts.clear();
  ps.looping = true;
  ps.emissionRate = 20.0f;
  // No particle can die within the test, so the count equals the number born: 20 per second for
  // one second. Without looping, emission would end after the 0.2 s duration.
  ps.startLifetime = 100.0f;
  ps.Play();
  StepSeconds(1.0);
  EXPECT_NEAR(ps.particleCount(), 20, 1);
  engine().time().timeScale = 0.0f;
  StepSeconds(1.0);
  EXPECT_NEAR(ps.particleCount(), 20, 1);  // game time stopped, so did the effect
}

TEST_F(RenderParticles, SameSeedSameParticles) {
  auto run = [&] {
    ParticleSystem& ps = MakeSparks(Vec3(0.0f));
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 1.0f;
    ps.Play();
    Step(3);
    std::vector<Vec3> out;
    for (auto& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  auto first = run();
  // The restart brings the random sequence back to its start. The positions are then compared
  // exactly, with no tolerance.
  RestartEngine();
  auto second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]);
}

TEST_F(RenderParticles, FlashLightsTheSceneBriefly) {
  core::GameObject& camObj = core::GameObject::Create("Cam");
  Camera& cam = camObj.AddComponent<Camera>();
  ParticleSystem& boom = MakeSparks(Vec3(0, 0, 10));
  boom.flashIntensity = 4.0f;
  boom.flashRange = 12.0f;
  boom.flashDuration = 0.25f;
  boom.Play();
  Step();
  auto& sys = engine().System<RenderSystem>();
  RenderQueue q;
  sys.BuildQueue(cam, q);
  ASSERT_EQ(q.pointLights.size(), 1u);
  EXPECT_FLOAT_EQ(q.pointLights[0].range, 12.0f);
  EXPECT_GT(q.pointLights[0].color.r, 0.0f);
  // Each particle is drawn as two triangles, which makes six vertices.
  EXPECT_EQ(q.particleVertices.size(), 6u * boom.particleCount());
  // The light follows its own 0.25 s, not the particles, which live for 0.4 s or more.
  StepSeconds(0.3);
  sys.BuildQueue(cam, q);
  EXPECT_TRUE(q.pointLights.empty());
}
