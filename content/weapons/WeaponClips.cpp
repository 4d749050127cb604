// The weapons' state machines and clips. Every controller has the states
// Idle, Shoot and Reload and the triggers "Shoot" and "Reload"; the clips
// pose the weapon's "Model" child and call the weapon's methods by name.
#include "content/weapons/WeaponParts.h"

#include <memory>

namespace content::weapons {

using platform::Vec3;
using platform::animation::AnimationClip;
using platform::animation::AnimatorController;
using platform::animation::ClipPtr;
using platform::animation::ControllerPtr;

namespace {

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop = false) {
  return std::make_shared<AnimationClip>(name, length, loop);
}

// A slow breathing sway while nothing else plays.
ClipPtr Idle() {
  auto c = Clip("Idle", 2.0f, true);
  c->AddKey(kModelBone, 0.0f, Vec3(0), Vec3(0));
  c->AddKey(kModelBone, 1.0f, Vec3(0.6f, 0, 0), Vec3(0, -0.004f, 0));
  c->AddKey(kModelBone, 2.0f, Vec3(0), Vec3(0));
  return c;
}

ClipPtr GunReload() {
  auto c = Clip("Reload", 1.2f);
  c->AddEvent(0.1f, "PlayReload");
  c->AddKey(kModelBone, 0.0f, Vec3(0), Vec3(0));
  c->AddKey(kModelBone, 0.25f, Vec3(35, 0, 25), Vec3(0, -0.12f, -0.05f));
  c->AddKey(kModelBone, 0.95f, Vec3(35, 0, 25), Vec3(0, -0.12f, -0.05f));
  c->AddEvent(1.0f, "LoadMagazine");
  c->AddKey(kModelBone, 1.2f, Vec3(0), Vec3(0));
  return c;
}

ControllerPtr Machine(const char* name, ClipPtr shoot, ClipPtr reload) {
  auto c = std::make_shared<AnimatorController>(name);
  c->AddTrigger("Shoot");
  c->AddTrigger("Reload");
  c->AddState("Idle", Idle());
  c->AddState("Shoot", std::move(shoot));
  if (reload) c->AddState("Reload", std::move(reload));
  // A new shot restarts the kick at once, even in the middle of the last
  // one; a reload is never cut short (its end loads the magazine).
  c->AddTransition("Idle", "Shoot").IfTrigger("Shoot");
  c->AddTransition("Shoot", "Shoot").IfTrigger("Shoot");
  c->AddTransition("Shoot", "Idle").OnClipEnd();
  if (c->layer(0).FindState("Reload") >= 0) {
    c->AddTransition("Idle", "Reload").IfTrigger("Reload");
    c->AddTransition("Shoot", "Reload").IfTrigger("Reload");
    c->AddTransition("Reload", "Idle").OnClipEnd();
  }
  return c;
}

}  // namespace

ControllerPtr GunController() {
  static const ControllerPtr c = [] {
    auto shoot = Clip("Shoot", 0.25f);
    shoot->AddKey(kModelBone, 0.0f, Vec3(0), Vec3(0));
    shoot->AddKey(kModelBone, 0.04f, Vec3(-7, 0, 0), Vec3(0, 0.01f, -0.05f));
    shoot->AddKey(kModelBone, 0.25f, Vec3(0), Vec3(0));
    return Machine("Gun", shoot, GunReload());
  }();
  return c;
}

ControllerPtr ShotgunController() {
  static const ControllerPtr c = [] {
    auto shoot = Clip("Shoot", 0.9f);
    shoot->AddKey(kModelBone, 0.0f, Vec3(0), Vec3(0));
    shoot->AddKey(kModelBone, 0.06f, Vec3(-12, 0, 0), Vec3(0, 0.02f, -0.09f));
    shoot->AddKey(kModelBone, 0.3f, Vec3(-2, 0, 8), Vec3(0, 0, 0));
    shoot->AddKey(kModelBone, 0.45f, Vec3(-2, 0, 8), Vec3(0, 0, -0.07f));  // the pump goes back
    shoot->AddEvent(0.45f, "DropShell");
    shoot->AddKey(kModelBone, 0.6f, Vec3(-2, 0, 8), Vec3(0));
    shoot->AddKey(kModelBone, 0.9f, Vec3(0), Vec3(0));
    return Machine("Shotgun", shoot, GunReload());
  }();
  return c;
}

ControllerPtr HandController() {
  static const ControllerPtr c = [] {
    auto punch = Clip("Shoot", 0.35f);
    punch->AddKey(kModelBone, 0.0f, Vec3(0), Vec3(0));
    punch->AddKey(kModelBone, 0.12f, Vec3(-10, -8, 0), Vec3(-0.12f, 0.05f, 0.35f));
    punch->AddEvent(0.12f, "PlayShot");
    punch->AddKey(kModelBone, 0.35f, Vec3(0), Vec3(0));
    return Machine("Hand", punch, nullptr);
  }();
  return c;
}

ControllerPtr GrenadeController() {
  static const ControllerPtr c = [] {
    auto toss = Clip("Shoot", 0.9f);
    toss->AddKey(kModelBone, 0.0f, Vec3(0), Vec3(0));
    toss->AddKey(kModelBone, 0.2f, Vec3(-45, 0, 0), Vec3(0, 0.12f, -0.15f));  // wind up
    toss->AddKey(kModelBone, 0.3f, Vec3(30, 0, 0), Vec3(0, 0.02f, 0.15f));    // release
    toss->AddEvent(0.3f, "SpawnGrenade");
    toss->AddKey(kModelBone, 0.55f, Vec3(40, 0, 0), Vec3(0, -0.35f, 0));  // the hand drops away
    toss->AddEvent(0.8f, "ShowHandGrenade");
    toss->AddKey(kModelBone, 0.9f, Vec3(0), Vec3(0));
    return Machine("Grenade", toss, nullptr);
  }();
  return c;
}

}  // namespace content::weapons
