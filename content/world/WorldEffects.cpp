// The effects manager's scene values: the reusable hit and blood systems,
// the explosion (built from its template so that it can be copied), the hit
// marker, clothing textures, and the city's sun, spinners, helicopter and
// house light (a sun and a helicopter of our own when the city has none).
#include "content/scenes/CityParts.h"
#include "content/world/WorldParts.h"
#include "game/world/FxManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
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

constexpr float kSlowMotionScale = 0.25f;

// Makes a system that throws out `count` particles at once in all directions. One system serves
// every hit, so plays can overlap: `maxParticles` leaves room for four bursts, 56 particles for
// the 14 of a hit.
ParticleSystem& Burst(const char* name, int count, const ColorRange& color, FloatRange speed, FloatRange size,
                      float gravity) {
  auto& obj = GameObject::Create(name);
  auto& ps = obj.AddComponent<ParticleSystem>();
  ps.duration = 0.1f;
  ps.maxParticles = count * 4;
  ps.bursts = {{0.0f, count}};
  ps.startLifetime = FloatRange(0.25f, 0.6f);
  ps.startSpeed = speed;
  ps.startSize = size;
  ps.startColor = color;
  ps.gravityModifier = gravity;
  ps.shape = ParticleShape::Sphere;
  ps.endSize = 0.4f;
  ps.endAlpha = 0.0f;
  return ps;
}

// Paints a striped 32 by 32 cloth. The stripe colour is taken three places further round the table
// and darkened, so it never matches the base: i = 4 gives grey with stripes from entry 1, the
// blue. `i` must not be negative, since it indexes the table.
ImagePtr Cloth(int i) {
  static const Vec3 kColors[] = {{0.75f, 0.2f, 0.2f},  {0.2f, 0.35f, 0.7f},   {0.25f, 0.6f, 0.3f},
                                 {0.85f, 0.75f, 0.3f}, {0.35f, 0.35f, 0.38f}, {0.6f, 0.35f, 0.65f}};
  const Vec3 a = kColors[i % 6];
  const Vec3 b = kColors[(i + 3) % 6] * 0.6f;
  auto img = Image::Make("Suit" + std::to_string(i), 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Bands of four pixels, one in three striped: with even `i`, rows 0 to 3 are stripe, 4 to 11
      // base, 12 to 15 stripe. Odd `i` uses x + y, which turns the bands diagonal.
      bool stripe = ((i % 2 == 0) ? y : x + y) / 4 % 3 == 0;
      const Vec3& c = stripe ? b : a;
      uint8_t* p = img->pixel(x, y);
      // Channels must stay within 0 to 1 to fit a byte; the cast drops the fraction, so 0.75
      // becomes 191.
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  img->repeat = true;
  return img;
}

Transform& OwnSun() {
  auto& sun = GameObject::Create("Sun");
  // A directional light shines along its rotation, so no position is set.
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  auto& light = sun.AddComponent<Light>();
  light.type = LightType::Directional;
  light.shadows = LightShadows::Soft;
  return sun.transform();
}

// Builds the aircraft from boxes and a sphere, and appends its two rotors to `spinners` so they
// are turned along with the city's own.
Transform& OwnHelicopter(std::vector<game::world::Spinner>& spinners) {
  auto& heli = GameObject::Create("Helicopter");
  static const auto paint = Material::Make("HeliPaint", Vec4(0.15f, 0.2f, 0.28f, 1));
  static const auto glass = Material::Make("HeliGlass", Vec4(0.5f, 0.7f, 0.8f, 1));
  static const auto dark = Material::Make("HeliRotor", Vec4(0.08f, 0.08f, 0.08f, 1));
  heli.AddComponent<MeshRenderer>(MeshBuilder::Box(Vec3(2.4f, 2.2f, 5.0f)), paint);
  auto part = [&](const char* name, Transform* parent, MeshPtr mesh, MaterialPtr mat, Vec3 pos) -> Transform& {
    auto& o = GameObject::Create(name, parent);
    o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    o.transform().SetLocalPosition(pos);
    return o.transform();
  };
  // Nose along +z, the direction of flight.
  Transform& body = heli.transform();
  part("Cockpit", &body, MeshBuilder::Sphere(1.2f), glass, Vec3(0, 0.1f, 2.3f));
  part("Tail", &body, MeshBuilder::Box(Vec3(0.5f, 0.6f, 6.0f)), paint, Vec3(0, 0.4f, -5.2f));
  part("Fin", &body, MeshBuilder::Box(Vec3(0.2f, 1.6f, 0.9f)), paint, Vec3(0, 1.2f, -7.8f));
  part("SkidL", &body, MeshBuilder::Box(Vec3(0.15f, 0.15f, 4.5f)), dark, Vec3(-1.1f, -1.5f, 0));
  part("SkidR", &body, MeshBuilder::Box(Vec3(0.15f, 0.15f, 4.5f)), dark, Vec3(1.1f, -1.5f, 0));
  Transform& rotor = part("Rotor", &body, MeshBuilder::Box(Vec3(11.0f, 0.08f, 0.4f)), dark, Vec3(0, 1.4f, 0.3f));
  Transform& tailRotor =
      part("TailRotor", &body, MeshBuilder::Box(Vec3(0.08f, 2.0f, 0.25f)), dark, Vec3(0.35f, 1.2f, -7.8f));
  // Each axis stands at right angles to its blade: the main rotor is long in x and turns about y,
  // the tail rotor is long in y and turns about x.
  spinners.push_back({RefTo(&rotor), Vec3(0, 1, 0), 900.0f});
  spinners.push_back({RefTo(&tailRotor), Vec3(1, 0, 0), 1400.0f});
  // Starts hidden, so it must be activated before it can be seen. A helicopter supplied by the
  // city is left in the state it came in.
  heli.SetActive(false);
  return heli.transform();
}

}  // namespace

// Call it once per manager: the clothing textures and spinners are appended to their lists, so a
// second call would add them again.
void BuildWorldEffects(game::world::FxManager& fx, const CityLayout& city) {
  Engine& engine = Engine::Current();
  fx.myMixer = engine.System<platform::audio::AudioSystem>().mixerPtr();
  fx.scale = kSlowMotionScale;

  auto& hit = Burst("HitFx", 14, ColorRange(Vec4(1.0f, 0.9f, 0.5f, 1), Vec4(1.0f, 0.6f, 0.2f, 1)),
                    FloatRange(2.0f, 6.0f), FloatRange(0.04f, 0.09f), 1.0f);
  hit.additive = true;
  fx.hitPs = RefTo(&hit);
  auto& blood = Burst("BloodFx", 24, ColorRange(Vec4(0.55f, 0.02f, 0.02f, 1), Vec4(0.35f, 0.0f, 0.0f, 1)),
                      FloatRange(1.0f, 3.5f), FloatRange(0.06f, 0.14f), 1.5f);
  fx.bloodPs = RefTo(&blood);
  // The copy is parked 100 below the origin, out of view until used. Without the template, or if
  // no copy is made, `explosionPs` stays as it was.
  if (const Template* boom = engine.FindTemplate(kExplosionTemplate))
    if (GameObject* explosion = engine.Instantiate(*boom, Vec3(0, -100, 0), platform::Quat(1, 0, 0, 0)))
      fx.explosionPs = RefTo(explosion->GetComponent<ParticleSystem>());
  // Keeps the template itself, not a copy of it as for the explosion.
  fx.skidPs = engine.FindTemplate(kSkidSmokeTemplate);
  for (int i = 0; i < 6; ++i) fx.clotheTextures.push_back(Cloth(i));
  fx.target = RefTo(&GameObject::Create("HitTarget").transform());

  // Only the chosen side of the conditional runs, so no second sun is created when the city has
  // one. The helicopter below works the same way, and its rotors join the list only when it is
  // built here.
  fx.light = city.sun ? city.sun : RefTo(&OwnSun());
  for (const auto& s : city.spinners) fx.spinners.push_back({s.obj, s.axis, s.speed});
  fx.helicopter = city.helicopter ? city.helicopter : RefTo(&OwnHelicopter(fx.spinners));
  // Has no substitute: if the city has no house light, the manager gets an empty one.
  fx.houseLight = city.houseLight;
}

}  // namespace content::world
