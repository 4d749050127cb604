/*
 * Assembles the first-person arms and weapons out of primitive meshes. Each weapon builder opens a
 * Scope, lets WeaponObject create the object with its model child and Animator, hangs the parts on
 * the model, then copies a row of values and assigns sounds before the Scope closes. Guns also
 * pass through GunEffects for flash, smoke and casings. BuildLoadout runs the builders under one
 * outer Scope and then sets which slots are locked and which object is active. Most materials are
 * statics shared between weapons; a rifle's body colour is made per rifle.
 */
#include "content/weapons/WeaponRigs.h"

#include "content/weapons/WeaponParts.h"
#include "game/player/Weapon.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace content::weapons {

using game::player::Weapon;
using platform::Vec3;
using platform::Vec4;
using platform::core::Engine;
using platform::core::GameObject;
using platform::core::RefTo;
using platform::core::Transform;
using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::MeshBuilder;
using platform::render::MeshPtr;
using platform::render::MeshRenderer;
using platform::render::ParticleSystem;

namespace {

// Where a held weapon's model sits in the view (lower right).
const Vec3 kHeldAt(0.2f, -0.2f, 0.5f);

// Objects made in it get their creation hooks when it closes, after every
// field is set (a weapon loads its magazine on enable).
class Scope {
 public:
  // Keeps the engine it began on, so the destructor closes construction on that same engine.
  // Scopes nest: BuildLoadout holds one while each builder opens its own, and the inner pair
  // closes first.
  Scope() : e_(Engine::Current()) { e_.BeginConstruction(); }
  ~Scope() { e_.EndConstruction(); }
  // A copy would run the destructor twice for one BeginConstruction and unbalance the pair.
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Engine& e_;
};

// Made on the first call and then reused, as are the other materials below. Changing a field on
// one of them would show on every part that shares it.
const MaterialPtr& Skin() {
  static const MaterialPtr m = Material::Make("ArmSkin", Vec4(0.85f, 0.66f, 0.52f, 1));
  return m;
}
const MaterialPtr& Sleeve() {
  static const MaterialPtr m = Material::Make("ArmSleeve", Vec4(0.18f, 0.22f, 0.3f, 1));
  return m;
}
const MaterialPtr& Metal() {
  static const MaterialPtr m = Material::Make("GunMetal", Vec4(0.1f, 0.1f, 0.11f, 1));
  return m;
}
const MaterialPtr& Wood() {
  static const MaterialPtr m = Material::Make("GunWood", Vec4(0.42f, 0.25f, 0.12f, 1));
  return m;
}
const MaterialPtr& Flash() {
  // The lambda sets the extra fields once, before the static is fixed. The colour's alpha of 0.9
  // needs `transparent` to have an effect.
  static const MaterialPtr m = [] {
    auto f = Material::Make("MuzzleFlash", Vec4(1.0f, 0.85f, 0.35f, 0.9f));
    f->unlit = true;
    f->transparent = true;
    f->emissive = Vec3(1.0f, 0.7f, 0.2f);
    return f;
  }();
  return m;
}
const MaterialPtr& GrenadeSkin() {
  static const MaterialPtr m = Material::Make("GrenadeSkin", Vec4(0.25f, 0.3f, 0.15f, 1));
  return m;
}

// `at` and `euler` are local to `parent`, so a part follows the model when a clip moves it. The
// returned transform lets a caller scale the part, hang children on it or keep a ref to it.
Transform& Part(Transform& parent, const char* name, MeshPtr mesh, const MaterialPtr& material, const Vec3& at,
                const Vec3& euler = Vec3(0)) {
  auto& o = GameObject::Create(name, &parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles(euler);
  auto& r = o.AddComponent<MeshRenderer>(std::move(mesh), material);
  // Held parts throw no shadow into the scene.
  r.castShadows = false;
  return o.transform();
}

// A barrel along +z from `at`, of `length`.
Transform& Barrel(Transform& parent, float radius, float length, const Vec3& at, const MaterialPtr& material) {
  // The cylinder is placed by its centre, hence the half length added to z, and the 90 degree
  // pitch lays it along z. The shotgun's barrel, 0.42 long from z 0.1, is centred at 0.31 and ends
  // at 0.52.
  return Part(parent, "Barrel", MeshBuilder::Cylinder(radius, length, 12), material, at + Vec3(0, 0, length * 0.5f),
              Vec3(90, 0, 0));
}

// The forearm and hand holding a gun from below and behind.
void Forearm(Transform& model) {
  // Before its tilt the forearm covers z -0.38 to -0.06 and the grip below covers -0.08 to 0, so
  // the two overlap by 0.02 and show no gap.
  Part(model, "Forearm", MeshBuilder::Box(Vec3(0.08f, 0.08f, 0.32f)), Sleeve(), Vec3(0.02f, -0.08f, -0.22f),
       Vec3(-8, 0, 0));
  Part(model, "Grip", MeshBuilder::Box(Vec3(0.07f, 0.07f, 0.08f)), Skin(), Vec3(0.0f, -0.06f, -0.04f));
}

// The weapon object with its model child and state machine; the Weapon is
// added last, so its creation finds the Animator.
Weapon& WeaponObject(Transform& arms, const std::string& name, platform::animation::ControllerPtr controller,
                     Transform*& model) {
  auto& o = GameObject::Create(name, &arms);
  // The child must carry the name kModelBone, because the clips find what they move by that path.
  // `model` is an out parameter: callers pass it in null and may use it only after this function
  // returns.
  model = &GameObject::Create(kModelBone, &o.transform()).transform();
  // A default for the guns; the hand and the grenade set their own position afterwards.
  model->SetLocalPosition(kHeldAt);
  o.AddComponent<platform::animation::Animator>().SetController(std::move(controller));
  return o.AddComponent<Weapon>();
}

// The flash at the muzzle (hidden until a shot), smoke and shell casings.
void GunEffects(Weapon& w, Transform& model, const Vec3& muzzleAt, const Vec3& ejectAt) {
  auto& flash = Part(model, "Muzzle", MeshBuilder::Sphere(0.5f, 10, 6), Flash(), muzzleAt);
  // Stretches the sphere along z, the direction of the shot.
  flash.SetLocalScale(Vec3(0.09f, 0.09f, 0.16f));
  flash.gameObject().SetActive(false);
  w.muzzle = RefTo(&flash);

  auto& smokeObj = GameObject::Create("Smoke", &model);
  smokeObj.transform().SetLocalPosition(muzzleAt);
  auto& smoke = smokeObj.AddComponent<ParticleSystem>();
  smoke.duration = 0.1f;
  // Four puffs at once at the start of each play, not a steady stream.
  smoke.bursts = {{0.0f, 4}};
  smoke.startLifetime = {0.4f, 0.8f};
  smoke.startSpeed = {0.3f, 0.8f};
  smoke.startSize = {0.04f, 0.08f};
  smoke.endSize = 4.0f;
  smoke.startColor = Vec4(0.8f, 0.8f, 0.8f, 0.45f);
  smoke.shapeAngle = 12.0f;
  w.smoke = RefTo(&smoke);

  auto& shellObj = GameObject::Create("Shell", &model);
  shellObj.transform().SetLocalPosition(ejectAt);
  shellObj.transform().SetLocalEulerAngles(Vec3(-40, 90, 0));  // out to the right and up
  auto& shell = shellObj.AddComponent<ParticleSystem>();
  shell.duration = 0.05f;
  // One casing per play of the system.
  shell.bursts = {{0.0f, 1}};
  shell.startLifetime = 0.7f;
  shell.startSpeed = {1.5f, 2.2f};
  shell.startSize = 0.025f;
  shell.endSize = 1.0f;
  shell.endAlpha = 1.0f;
  shell.gravityModifier = 1.0f;
  shell.startColor = Vec4(0.85f, 0.65f, 0.2f, 1.0f);
  // The range runs from negative to positive, so casings tumble either way.
  shell.angularVelocity = {-720.0f, 720.0f};
  shell.shapeAngle = 10.0f;
  w.shell = RefTo(&shell);
}

}  // namespace

Transform& BuildArmRig(Transform& camera) {
  Scope scope;
  auto& arms = GameObject::Create("Arms", &camera);
  return arms.transform();
}

Weapon& BuildHand(Transform& arms) {
  Scope scope;
  Transform* model = nullptr;
  Weapon& w = WeaponObject(arms, "Hand", HandController(), model);
  // Replaces the position WeaponObject gave the model.
  model->SetLocalPosition(Vec3(0.18f, -0.24f, 0.45f));
  Part(*model, "Fist", MeshBuilder::Box(Vec3(0.09f, 0.09f, 0.11f)), Skin(), Vec3(0));
  Part(*model, "Forearm", MeshBuilder::Box(Vec3(0.08f, 0.08f, 0.34f)), Sleeve(), Vec3(0.02f, -0.03f, -0.22f),
       Vec3(-10, 0, 0));
  // An empty marker with no mesh. The fist is 0.11 deep, so its front face is at z 0.055 and the
  // marker sits 0.065 beyond it.
  auto& impact = GameObject::Create("Impact", model);
  impact.transform().SetLocalPosition(Vec3(0, 0, 0.12f));
  // For the hand this field holds the impact point, not a grenade, so code that reads it must go
  // by the weapon's type.
  w.fakeGrenade = RefTo(&impact.transform());
  ApplyStats(kHandStats, w);
  // Only the blow's sound is set: the hand has no reload sound assigned.
  w.bang = Sounds().punch;
  return w;
}

Weapon& BuildPistol(Transform& arms) {
  Scope scope;
  Transform* model = nullptr;
  Weapon& w = WeaponObject(arms, "Pistol", GunController(), model);
  Forearm(*model);
  Part(*model, "Slide", MeshBuilder::Box(Vec3(0.04f, 0.045f, 0.2f)), Metal(), Vec3(0, 0.02f, 0.04f));
  Part(*model, "Handle", MeshBuilder::Box(Vec3(0.035f, 0.1f, 0.05f)), Metal(), Vec3(0, -0.04f, -0.02f),
       Vec3(-12, 0, 0));
  // The pistol has no barrel part, so the flash is placed from the slide, which ends at z 0.14:
  // the muzzle is 0.02 ahead of it at the same height. The casings leave at x 0.03, just outside
  // the slide's right side at 0.02.
  GunEffects(w, *model, Vec3(0, 0.02f, 0.16f), Vec3(0.03f, 0.03f, 0.04f));
  ApplyStats(kPistolStats, w);
  w.bang = Sounds().pistol;
  w.reload = Sounds().reload;
  return w;
}

Weapon& BuildRifle(Transform& arms, const RifleLook& look) {
  Scope scope;
  Transform* model = nullptr;
  Weapon& w = WeaponObject(arms, look.name, GunController(), model);
  // Made per call because each look brings its own colour; a static here would give every rifle
  // the colour of the first one built.
  const MaterialPtr body = Material::Make(look.name + "Body", look.color);
  Forearm(*model);
  Part(*model, "Receiver", MeshBuilder::Box(Vec3(0.05f, 0.07f, 0.3f)), body, Vec3(0, 0.02f, 0.0f));
  Part(*model, "Stock", MeshBuilder::Box(Vec3(0.04f, 0.08f, 0.18f)), Wood(), Vec3(0, 0.0f, -0.22f));
  Part(*model, "Magazine", MeshBuilder::Box(Vec3(0.035f, 0.12f, 0.06f)), Metal(), Vec3(0, -0.07f, 0.06f),
       Vec3(15, 0, 0));
  Barrel(*model, 0.012f, look.barrelLength, Vec3(0, 0.035f, 0.15f), Metal());
  // The muzzle follows the barrel length. The barrel starts at z 0.15, so the default 0.45 ends at
  // 0.6 and puts the flash at 0.63; a 0.6 barrel puts it at 0.78.
  GunEffects(w, *model, Vec3(0, 0.035f, 0.15f + look.barrelLength + 0.03f), Vec3(0.035f, 0.04f, 0.02f));
  ApplyStats(look.stats, w);
  w.bang = Sounds().rifle;
  w.reload = Sounds().reload;
  return w;
}

Weapon& BuildShotgun(Transform& arms) {
  Scope scope;
  Transform* model = nullptr;
  Weapon& w = WeaponObject(arms, "Shotgun", ShotgunController(), model);
  Forearm(*model);
  Part(*model, "Receiver", MeshBuilder::Box(Vec3(0.05f, 0.06f, 0.22f)), Metal(), Vec3(0, 0.02f, 0.0f));
  Part(*model, "Stock", MeshBuilder::Box(Vec3(0.045f, 0.08f, 0.2f)), Wood(), Vec3(0, -0.01f, -0.2f));
  Part(*model, "Pump", MeshBuilder::Box(Vec3(0.045f, 0.04f, 0.12f)), Wood(), Vec3(0, 0.0f, 0.2f));
  Barrel(*model, 0.016f, 0.42f, Vec3(0, 0.035f, 0.1f), Metal());
  // The muzzle is a plain number here: the barrel ends at z 0.52 and the flash sits 0.04 ahead.
  // Changing the barrel's length or start means changing this too.
  GunEffects(w, *model, Vec3(0, 0.035f, 0.56f), Vec3(0.035f, 0.03f, 0.0f));
  ApplyStats(kShotgunStats, w);
  w.bang = Sounds().shotgun;
  w.reload = Sounds().reload;
  return w;
}

Weapon& BuildGrenade(Transform& arms) {
  Scope scope;
  Transform* model = nullptr;
  Weapon& w = WeaponObject(arms, "Grenade", GrenadeController(), model);
  model->SetLocalPosition(Vec3(0.2f, -0.22f, 0.48f));
  Part(*model, "Forearm", MeshBuilder::Box(Vec3(0.08f, 0.08f, 0.34f)), Sleeve(), Vec3(0.02f, -0.06f, -0.22f),
       Vec3(-10, 0, 0));
  Part(*model, "Palm", MeshBuilder::Box(Vec3(0.09f, 0.04f, 0.1f)), Skin(), Vec3(0, -0.04f, 0));
  Transform& held =
      Part(*model, "FakeGrenade", MeshBuilder::Sphere(0.045f, 12, 8), GrenadeSkin(), Vec3(0, 0.01f, 0.01f));
  // A child of the grenade, not of the model, so the lever moves and hides together with it.
  Part(held, "Lever", MeshBuilder::Box(Vec3(0.012f, 0.05f, 0.02f)), Metal(), Vec3(0.03f, 0.03f, 0));
  w.fakeGrenade = RefTo(&held);
  ApplyStats(kGrenadeStats, w);
  return w;
}

Loadout BuildLoadout(Transform& camera) {
  Scope scope;
  Loadout out;
  out.arms = &BuildArmRig(camera);
  Transform& arms = *out.arms;
  // Takes everything but the name from RifleLook's defaults: a 0.45 barrel and the assault rifle's
  // values.
  const RifleLook assault{.name = "AssaultRifle"};
  const RifleLook carbine{
      .name = "Carbine", .barrelLength = 0.32f, .color = Vec4(0.3f, 0.28f, 0.2f, 1), .stats = kCarbineStats};
  const RifleLook marksman{
      .name = "MarksmanRifle", .barrelLength = 0.6f, .color = Vec4(0.2f, 0.24f, 0.2f, 1), .stats = kMarksmanRifleStats};
  const RifleLook battle{
      .name = "BattleRifle", .barrelLength = 0.5f, .color = Vec4(0.35f, 0.33f, 0.3f, 1), .stats = kBattleRifleStats};
  // The position in this array is the slot number. A braced list is evaluated left to right, so
  // the weapon objects are also created under the arms in slot order.
  Weapon* slots[] = {
      &BuildHand(arms),           &BuildPistol(arms),  &BuildRifle(arms, assault),  &BuildGrenade(arms),
      &BuildRifle(arms, carbine), &BuildShotgun(arms), &BuildRifle(arms, marksman), &BuildRifle(arms, battle)};
  for (size_t i = 0; i < std::size(slots); ++i) {
    Weapon& w = *slots[i];
    // Goes by type, not by slot, so a gun added to the list starts locked with no change here.
    w.IsLocked = w.type != game::player::Hand && w.type != game::player::Grenade;
    w.gameObject().SetActive(i == 0);
    out.slots.push_back(RefTo(&w));
  }
  return out;
}

}  // namespace content::weapons
