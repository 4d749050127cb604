// Templates of the world part: the live grenade, the cash bundle, the
// culling proxy of cars, the skid smoke and the explosion effect.
#include "content/world/WorldParts.h"
#include "content/city/CityConfig.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace content::world {

using namespace platform::core;
using platform::Vec3;
using platform::Vec4;
using namespace platform::render;

namespace {

// Meshes and materials are static, made on the first call and shared by later ones; the objects
// and components are new each time. The other factories here treat their meshes and materials the
// same way.
GameObject& Grenade() {
  auto& root = GameObject::Create("Grenade");
  static const auto mesh = MeshBuilder::Sphere(0.07f, 12, 8);
  static const auto body = Material::Make("GrenadeBody", Vec4(0.22f, 0.30f, 0.16f, 1));
  root.AddComponent<MeshRenderer>(mesh, body);
  auto& pin = GameObject::Create("Lever", &root.transform());
  // Centred on the top of the sphere: the lever is 0.04 high, so it reaches from 0.05 to 0.09 and
  // its lower half is sunk in the body.
  pin.transform().SetLocalPosition(Vec3(0, 0.07f, 0));
  static const auto leverMesh = MeshBuilder::Box(Vec3(0.03f, 0.04f, 0.05f));
  static const auto steel = Material::Make("GrenadeLever", Vec4(0.55f, 0.55f, 0.58f, 1));
  pin.AddComponent<MeshRenderer>(leverMesh, steel);
  auto& shape = root.AddComponent<platform::physics::SphereCollider>();
  // Same radius as the mesh, so the grenade rests and rolls on the surface that is seen. The lever
  // has no collider.
  shape.SetRadius(0.07f);
  shape.SetBounciness(0.35f);
  shape.SetFriction(0.8f);
  auto& rb = root.AddComponent<platform::physics::Rigidbody>();
  rb.SetMass(0.4f);
  rb.SetDrag(0.1f);
  rb.SetAngularDrag(1.0f);
  return root;
}

GameObject& Cash() {
  // A flat bundle of notes. It collides as a ball held upright (it only turns
  // about the vertical), which lands reliably on thin street sheets however
  // fast it falls; the bundle sits at the bottom of the ball.
  constexpr float kRadius = 0.08f;
  auto& root = GameObject::Create("Money");
  root.SetTag("Money");
  // The collider is on this object, so this layer is what ties the cash to the collision pairs set
  // in RegisterWorldTemplates.
  root.SetLayer(kCashLayer);
  auto& bundle = GameObject::Create("Bundle", &root.transform());
  // 0.04 is half the bundle's height. The centre lies at -0.04 and the underside at -0.08, level
  // with the bottom of the ball; change the height or kRadius and this must still hold, or the
  // notes float or sink.
  bundle.transform().SetLocalPosition(Vec3(0.0f, 0.04f - kRadius, 0.0f));
  static const auto mesh = MeshBuilder::Box(Vec3(0.32f, 0.08f, 0.16f));
  static const auto notes = Material::Make("Banknotes", Vec4(0.35f, 0.75f, 0.35f, 1));
  bundle.AddComponent<MeshRenderer>(mesh, notes);
  auto& band = GameObject::Create("Band", &bundle.transform());
  // Slightly larger than the bundle in height and depth, by 0.0025 on each side, so its faces do
  // not coincide with those of the notes and flicker.
  static const auto bandMesh = MeshBuilder::Box(Vec3(0.05f, 0.085f, 0.165f));
  static const auto paper = Material::Make("Band", Vec4(0.95f, 0.9f, 0.7f, 1));
  band.AddComponent<MeshRenderer>(bandMesh, paper);
  root.AddComponent<platform::physics::SphereCollider>().SetRadius(kRadius);
  auto& rb = root.AddComponent<platform::physics::Rigidbody>();
  rb.SetMass(0.3f);
  rb.SetAngularDrag(0.5f);
  // Free to roll, the ball would swing the bundle, which hangs below its centre, up and over.
  rb.SetConstraints(platform::physics::kFreezeRotationX | platform::physics::kFreezeRotationZ);
  return root;
}

GameObject& CullerCube() {
  // Seen or not by the cameras: only its visibility matters, so it draws nothing visible.
  auto& root = GameObject::Create("CullerCube");
  static const auto mesh = MeshBuilder::Box(Vec3(2.6f, 2.0f, 5.0f));
  // The flags are set inside the initialiser, so they are in place before any renderer gets the
  // shared material.
  static const auto clear = [] {
    auto m = Material::Make("CullProxy", Vec4(0, 0, 0, 0));
    m->transparent = true;
    m->unlit = true;
    return m;
  }();
  auto& r = root.AddComponent<MeshRenderer>(mesh, clear);
  // Without this the unseen box could still throw a car-sized shadow.
  r.castShadows = false;
  r.receiveShadows = false;
  return root;
}

GameObject& SkidSmoke() {
  auto& root = GameObject::Create("SkidSmoke");
  auto& ps = root.AddComponent<ParticleSystem>();
  ps.looping = true;
  ps.duration = 1.0f;
  ps.emissionRate = 0.0f;  // the tire marks drive it by the wheel's slip
  // If every puff lived the full 2 s, this cap would be reached at 80 puffs a second.
  ps.maxParticles = 160;
  ps.startLifetime = FloatRange(1.2f, 2.0f);
  ps.startSpeed = FloatRange(0.4f, 1.2f);
  ps.startSize = FloatRange(0.5f, 0.9f);
  ps.startColor = ColorRange(Vec4(0.85f, 0.85f, 0.85f, 0.45f), Vec4(0.7f, 0.7f, 0.72f, 0.35f));
  // Negative, so the smoke drifts upwards instead of falling.
  ps.gravityModifier = -0.05f;
  ps.drag = 0.6f;
  ps.shapeAngle = 35.0f;
  ps.endSize = 3.0f;
  ps.endAlpha = 0.0f;
  return root;
}

// Fills in a system that the caller has already added, and sets neither looping nor an emission
// rate: the particles set up here come from the bursts.
void Explosion(ParticleSystem& ps) {
  ps.duration = 0.3f;
  ps.maxParticles = 220;
  ps.startLifetime = FloatRange(0.6f, 1.4f);
  ps.startSpeed = FloatRange(4.0f, 11.0f);
  ps.startSize = FloatRange(1.0f, 2.2f);
  ps.startColor = ColorRange(Vec4(1.0f, 0.85f, 0.3f, 1), Vec4(1.0f, 0.4f, 0.1f, 1));
  // 120 at once and 40 more after 0.05 s make 160, below maxParticles, so a single blast is not
  // cut short. Both times lie within the duration of 0.3 s.
  ps.bursts = {{0.0f, 120}, {0.05f, 40}};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.4f;
  ps.drag = 2.5f;
  ps.gravityModifier = -0.1f;
  ps.endSize = 3.0f;
  ps.endTint = Vec3(0.25f, 0.22f, 0.2f);
  ps.endAlpha = 0.0f;
  ps.additive = true;
  ps.flashIntensity = 6.0f;
  ps.flashRange = 25.0f;
  // Shorter than the shortest particle life of 0.6 s, so the light is gone before the fire fades.
  ps.flashDuration = 0.35f;
  ps.flashColor = Vec3(1.0f, 0.7f, 0.35f);
}

GameObject& ExplosionFx() {
  auto& root = GameObject::Create("ExplosionFx");
  Explosion(root.AddComponent<ParticleSystem>());
  return root;
}

}  // namespace

// The grenade's name stands for the whole set: once it is found, neither the other templates nor
// the collision pairs are set again. Anything added here must therefore be registered in the same
// pass.
void RegisterWorldTemplates(Engine& engine) {
  if (engine.FindTemplate(kGrenadeTemplate)) return;
  // The factory itself is handed over, not an object made by it.
  engine.AddTemplate(kGrenadeTemplate, Grenade);
  engine.AddTemplate(kCashTemplate, Cash);
  auto& physics = engine.System<platform::physics::PhysicsWorld>();
  for (int layer = 0; layer < 32; ++layer) {
    const bool lands = layer == city::kLayerGround || layer == city::kLayerBuildings;
    // The last argument means ignore, hence the negation. The loop also covers the cash layer
    // itself, so bundles pass through one another.
    physics.IgnoreLayerCollision(kCashLayer, layer, !lands);
  }
  engine.AddTemplate(kCullerCubeTemplate, CullerCube);
  engine.AddTemplate(kSkidSmokeTemplate, SkidSmoke);
  engine.AddTemplate(kExplosionTemplate, ExplosionFx);
}

}  // namespace content::world
