#pragma once
// Small pieces of the player rig built straight in a test engine: the HUD
// labels and pickup buttons, the sound, effects and world managers, weapons
// with a small animation controller whose clips call the weapon's methods
// at known moments, and people. Real engine, physics, animation and audio
// (silent back end).
#include "game/player/Grabber.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>

namespace player_test {

using namespace platform;
using namespace platform::core;
using game::player::Weapon;
using game::player::WeaponType;

// Moments of the test clips (seconds after the trigger).
inline constexpr float kImpactTime = 0.2f;    // the punch lands
inline constexpr float kReleaseTime = 0.25f;  // the grenade leaves the hand
inline constexpr float kShotLength = 0.5f;
inline constexpr float kNextGrenadeTime = 0.45f;  // the next grenade comes into the hand
inline constexpr float kReloadSoundTime = 0.1f;
inline constexpr float kReloadLength = 0.8f;
inline constexpr float kMagazineInTime = 0.7f;  // the reload's magazine goes in

// Objects made while one lives get their creation hooks when it closes.
class Construction {
 public:
  explicit Construction(Engine& e) : e_(e) { e_.BeginConstruction(); }
  ~Construction() { e_.EndConstruction(); }
  Construction(const Construction&) = delete;
  Construction& operator=(const Construction&) = delete;

 private:
  Engine& e_;
};

// Idle -> "Shoot" -> Shot (events by kind) -> Idle; Idle -> "Reload" ->
// Reload (sound, then the magazine at its end) -> Idle.
inline animation::ControllerPtr TestController(WeaponType type) {
  auto shot = std::make_shared<animation::AnimationClip>("Shot", kShotLength, false);
  if (type == game::player::Hand) shot->AddEvent(kImpactTime, "PlayShot");
  if (type == game::player::ShotGun) shot->AddEvent(kImpactTime, "DropShell");
  if (type == game::player::Grenade) {
    shot->AddEvent(kReleaseTime, "SpawnGrenade");
    shot->AddEvent(kNextGrenadeTime, "ShowHandGrenade");
  }
  auto reload = std::make_shared<animation::AnimationClip>("Reload", kReloadLength, false);
  reload->AddEvent(kReloadSoundTime, "PlayReload");
  reload->AddEvent(kMagazineInTime, "LoadMagazine");
  auto c = std::make_shared<animation::AnimatorController>("TestWeapon");
  c->AddTrigger("Shoot");
  c->AddTrigger("Reload");
  c->AddState("Idle", std::make_shared<animation::AnimationClip>("Idle", 1.0f, true));
  c->AddState("Shot", shot);
  c->AddState("Reload", reload);
  c->AddTransition("Idle", "Shot").IfTrigger("Shoot");
  c->AddTransition("Shot", "Idle").OnClipEnd();
  c->AddTransition("Idle", "Reload").IfTrigger("Reload");
  c->AddTransition("Reload", "Idle").OnClipEnd();
  return c;
}

struct WeaponSetup {
  WeaponType type = game::player::Rifle;
  int ammo = 100;
  int magSize = 6;
  bool withMuzzle = true;
  bool active = true;
};

class PlayerFixture : public testing_support::TestWorld {
 protected:
  // The HUD: the bullet label and the three pickup buttons (hidden).
  game::ui::UIManager& MakeHud() {
    Construction scope(engine());
    auto& canvas = GameObject::Create("HUD");
    auto& ui = canvas.AddComponent<game::ui::UIManager>();
    auto& label = GameObject::Create("BulletCount", &canvas.transform());
    label.AddComponent<ui::RectTransform>();
    ui.bulletCountText = RefTo(&label.AddComponent<ui::Label>());
    ui.moneyButton = RefTo(&Button("MoneyButton", canvas));
    ui.weaponBuyButton = RefTo(&Button("WeaponBuyButton", canvas));
    ui.ammoButton = RefTo(&Button("AmmoButton", canvas));
    return ui;
  }

  // Sound, effects and the world director with a grenade template.
  void MakeManagers() {
    Construction scope(engine());
    if (!engine().FindTemplate("TestGrenade"))
      engine().AddTemplate("TestGrenade", []() -> GameObject& {
        auto& g = GameObject::Create("Grenade");
        g.AddComponent<physics::SphereCollider>().SetRadius(0.07f);
        auto& rb = g.AddComponent<physics::Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetDetectCollisions(false);
        return g;
      });
    auto& managers = GameObject::Create("GameManager");
    managers.AddComponent<audio::AudioSource>();
    managers.AddComponent<game::world::AudioManager>();
    auto& fx = managers.AddComponent<game::world::FxManager>();
    auto& blood = GameObject::Create("Blood", &managers.transform());
    auto& ps = blood.AddComponent<render::ParticleSystem>();
    ps.duration = 0.1f;
    ps.bursts = {{0.0f, 5}};
    fx.bloodPs = RefTo(&ps);
    managers.AddComponent<game::world::GameManager>().grenade = engine().FindTemplate("TestGrenade");
  }

  // The first-person camera at `at` looking along +z, with the weapon
  // handler and the pickup look.
  GameObject& MakeEye(const Vec3& at) {
    Construction scope(engine());
    auto& eye = GameObject::Create("MainCamera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(at);
    eye.AddComponent<render::Camera>();
    eye.AddComponent<game::player::Shooter>();
    eye.AddComponent<game::player::Grabber>();
    return eye;
  }

  // A weapon facing +z at the origin (or under `parent`), with its test
  // controller; a gun gets a muzzle (hidden), shell and smoke; the hand and
  // the grenade get their hand model.
  Weapon& MakeWeapon(const WeaponSetup& s, Transform* parent = nullptr) {
    Construction scope(engine());
    auto& obj = GameObject::Create("Weapon", parent);
    obj.SetActive(s.active);
    obj.AddComponent<animation::Animator>().SetController(TestController(s.type));
    auto& w = obj.AddComponent<Weapon>();
    w.type = s.type;
    w.ammo = s.ammo;
    w.magSize = s.magSize;
    w.bang = Clip("bang");
    w.reload = Clip("reload");
    if (s.withMuzzle && s.type != game::player::Hand && s.type != game::player::Grenade) {
      auto& flash = GameObject::Create("Muzzle", &obj.transform());
      flash.SetActive(false);
      w.muzzle = RefTo(&flash.transform());
      w.shell = RefTo(&Particles("Shell", obj));
      w.smoke = RefTo(&Particles("Smoke", obj));
    }
    if (s.type == game::player::Hand || s.type == game::player::Grenade) {
      auto& model = GameObject::Create("FakeGrenade", &obj.transform());
      model.transform().SetLocalPosition(Vec3(0.2f, -0.2f, 0.5f));
      w.fakeGrenade = RefTo(&model.transform());
    }
    return w;
  }

  // A person: the capsule tagged "PPL" with ManAI, standing on the ground
  // plane at `at` (feet at at.y).
  game::population::ManAI& MakePerson(const Vec3& at) {
    Construction scope(engine());
    auto& root = GameObject::Create("Person");
    root.SetTag("PPL");
    root.transform().SetPosition(at + Vec3(0, 0.9f, 0));
    auto& capsule = root.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    return root.AddComponent<game::population::ManAI>();
  }

  // A box tagged `tag` centred at `at`.
  GameObject& MakeItem(const std::string& tag, const Vec3& at, const Vec3& size = Vec3(0.5f)) {
    Construction scope(engine());
    auto& item = GameObject::Create(tag + "Item");
    item.SetTag(tag);
    item.transform().SetPosition(at);
    item.AddComponent<physics::BoxCollider>().SetSize(size);
    return item;
  }

  // Plays the weapon's clips for `seconds` of game time in small steps.
  void Play(float seconds) { StepSeconds(seconds, 0.01f); }

  std::string Counter() const {
    auto* ui = game::ui::UIManager::Instance();
    return ui && ui->bulletCountText ? ui->bulletCountText->text() : std::string("<no label>");
  }

  static bool Shown(const Ref<GameObject>& button) { return button && button->activeSelf(); }

  static bool BangPlaying() {
    auto* audio = game::world::AudioManager::Instance();
    return audio && audio->source() && audio->source()->isPlaying();
  }

  static audio::AudioClipPtr Clip(const char* name) { return audio::Synth(0.5f).Tone(300, 0.5f).Build(name); }

 private:
  static GameObject& Button(const char* name, GameObject& canvas) {
    auto& b = GameObject::Create(name, &canvas.transform());
    b.AddComponent<ui::RectTransform>();
    b.SetActive(false);
    return b;
  }
  static render::ParticleSystem& Particles(const char* name, GameObject& parent) {
    auto& o = GameObject::Create(name, &parent.transform());
    auto& ps = o.AddComponent<render::ParticleSystem>();
    ps.duration = 0.1f;
    ps.bursts = {{0.0f, 1}};
    return ps;
  }
};

}  // namespace player_test
