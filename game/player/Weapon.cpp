/*
 * Runs a single weapon's ammunition, effects and delayed actions. Rounds move from the reserve
 * (`ammo`) to the magazine (`loadedBullets`) in LoadMagazine, and ShootGunFx spends them one at a
 * time. `CanShoot` is the gate shared with the handler: Reload closes it and LoadMagazine opens it
 * again, normally when an animation clip calls back. A hand blow takes two steps, with
 * BulletHitTheMan storing the target and PlayShot striking it later. A grenade throw is also
 * driven by the clip, through SpawnGrenade and then ShowHandGrenade.
 */
#include "game/player/Weapon.h"

#include <algorithm>
#include <limits>

#include "game/localisation/Localizator.h"
#include "game/population/ManAI.h"
#include "game/ui/CheckedPrefs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/UIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/joystick/VirtualAxes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Label.h"

namespace game::player {

using platform::core::Ref;
using platform::core::RefTo;

namespace {

void PlayGlobal(const platform::audio::AudioClipPtr& clip) {
  if (auto* audio = world::AudioManager::Instance()) audio->PlayGlobalAudio(clip);
}

void PlayParticles(const Ref<platform::render::ParticleSystem>& ps) {
  if (auto* p = ps.get()) p->Play();
}

}  // namespace

// ResetMuzzle is scheduled by its name and the clips call their methods by name, so a renamed
// method must keep its string here in step.
void Weapon::Describe(platform::core::TypeBuilder<Weapon>& t) {
  t.Name("Weapon");
  t.Method("LoadMagazine", &Weapon::LoadMagazine);
  t.Method("Reload", &Weapon::Reload);
  t.Method("UpdateBulletCounter", &Weapon::UpdateBulletCounter);
  t.Method("ShootGunFx", &Weapon::ShootGunFx);
  t.Method("Muzzle", &Weapon::Muzzle);
  t.Method("ResetMuzzle", &Weapon::ResetMuzzle);
  t.Method("PlayShot", &Weapon::PlayShot);
  t.Method("PlayReload", &Weapon::PlayReload);
  t.Method("DropShell", &Weapon::DropShell);
  t.Method("SpawnGrenade", &Weapon::SpawnGrenade);
  t.Method("ShowHandGrenade", &Weapon::ShowHandGrenade);
  t.Method("HideHandGrenade", &Weapon::HideHandGrenade);
}

void Weapon::OnCreate() {
  anim = RefTo(GetComponent<platform::animation::Animator>());
}

void Weapon::OnEnable() {
  // A weapon shown again with rounds left keeps its magazine; loading here would discard those
  // rounds and take a fresh set from the reserve.
  if (loadedBullets > 0) return;
  LoadMagazine();
}

void Weapon::OnFirstFrame() {
  // The stored count replaces whatever reserve an earlier OnEnable load left, so that load costs
  // no grenades. It must be read before the LoadMagazine call below, which draws on it.
  if (type == Grenade)
    ammo = ui::CheckedPrefs::GetInt(ui::MyPlayerPrefs::grenades, kDefaultGrenades, 0, std::numeric_limits<int>::max());
  firstFrameDone_ = true;
  LoadMagazine();
  // A grenade weapon first selected with no grenade left shows an empty hand,
  // as a later selection of an empty one does.
  if (type == Grenade && loadedBullets == 0) HideHandGrenade();
}

void Weapon::LoadMagazine() {
  // The magazine is filled before the reserve is reduced, since both lines need the old ammo. With
  // magSize 6, a reserve of 10 gives 6 loaded and 4 left, and a reserve of 4 gives 4 loaded and 0
  // left.
  loadedBullets = std::min(ammo, magSize);
  ammo = ammo < magSize ? 0 : ammo - magSize;
  CanShoot = true;
  UpdateBulletCounter();
}

void Weapon::Reload() {
  // With no reserve CanShoot stays as it was, because no clip would follow to set it again through
  // LoadMagazine.
  if (ammo <= 0) return;
  if (type != Grenade)
    if (auto* a = anim.get()) a->SetTrigger("Reload");
  CanShoot = false;
}

std::string Weapon::BulletCounterText() const {
  if (type == Hand) return localisation::Localizator::GetLoc(kUnlimitedKey);
  return std::to_string(loadedBullets) + "/" + std::to_string(ammo);
}

void Weapon::UpdateBulletCounter() {
  auto* hud = ui::UIManager::Instance();
  if (!hud) return;
  if (auto* label = hud->bulletCountText.get()) label->SetText(BulletCounterText());
}

void Weapon::ShootGunFx() {
  if (auto* a = anim.get()) a->SetTrigger("Shoot");
  // The hand spends no round, so its magazine never runs down through blows; its sound and blood
  // come from PlayShot.
  if (type == Hand) return;
  if (muzzle) {
    // The shotgun's shell is left to DropShell, which a clip calls at its own moment.
    if (type != ShotGun) PlayParticles(shell);
    Muzzle();
    PlayParticles(smoke);
    PlayGlobal(bang);
  }
  // Outside the muzzle check, so a weapon without a muzzle still uses up its round.
  loadedBullets -= 1;
  UpdateBulletCounter();
}

void Weapon::Muzzle() {
  auto* m = muzzle.get();
  if (!m) return;
  m->gameObject().SetActive(true);
  Invoke("ResetMuzzle", kMuzzleFlashTime);
}

void Weapon::ResetMuzzle() {
  auto* m = muzzle.get();
  if (!m) return;
  m->gameObject().SetActive(false);
  // The muzzle is turned while hidden, so the next flash appears at a new random angle without a
  // visible jump.
  const int roll = platform::core::Random::Range(0, 360);
  m->SetLocalEulerAngles(platform::Vec3(static_cast<float>(roll), 0.0f, 0.0f));
}

// Each form stores its own target and drops the other, so a blow that
// lands always reaches the thing the ray last found.
void Weapon::BulletHitTheMan(bool hit, population::ManAI* man_) {
  hitThisTime = hit;
  man = RefTo(man_);
  rb.reset();
}

void Weapon::BulletHitTheMan(bool hit, platform::physics::Rigidbody* rb_) {
  hitThisTime = hit;
  rb = RefTo(rb_);
  man.reset();
}

void Weapon::PlayShot() {
  if (!hitThisTime) return;
  // Cleared first, so a second call from the clip lands nothing until another blow is recorded.
  // The push below follows the weapon's direction at impact, not the one at the time of the ray.
  hitThisTime = false;
  const platform::Vec3 push = transform().forward() * static_cast<float>(damageForce);
  if (auto* person = man.get()) {
    man.reset();
    person->TakeDamage(gunDamage, push, false);
  } else if (auto* body = rb.get()) {
    rb.reset();
    body->AddForce(push, platform::physics::ForceMode::Impulse);
  } else {
    // The target went away before the blow landed: it lands on nothing.
    man.reset();
    rb.reset();
    return;
  }
  if (auto* fx = world::FxManager::Instance())
    if (auto* at = fakeGrenade.get()) fx->PlayBloodPs(at->position());
  PlayGlobal(bang);
}

void Weapon::PlayReload() {
  PlayGlobal(reload);
}

void Weapon::DropShell() {
  PlayParticles(shell);
}

void Weapon::SpawnGrenade() {
  auto* model = fakeGrenade.get();
  if (!model) {
    platform::core::Log::Line("Weapon: no hand grenade model; nothing thrown");
    return;
  }
  model->gameObject().SetActive(false);
  // Only forward input strengthens the throw, as negative values clamp to 0. With throwPow 10, an
  // axis of 0.5 gives a speed of 10 + 5 = 15, and the range is 10 to 20.
  const float c = std::clamp(platform::joystick::VirtualAxes::GetAxis(platform::joystick::kVertical), 0.0f, 1.0f);
  const float pow = static_cast<float>(throwPow);
  const platform::Vec3 velocity = transform().forward() * (pow + c * pow);
  if (auto* gm = world::GameManager::Instance()) gm->SpawnGrenade(*model, velocity, explosionDelay);
}

// Follows a throw, which hid the model: the next grenade is loaded first, and the model returns
// only if there was one.
void Weapon::ShowHandGrenade() {
  LoadMagazine();
  CanShoot = true;
  if (loadedBullets > 0)
    if (auto* model = fakeGrenade.get()) model->gameObject().SetActive(true);
}

void Weapon::HideHandGrenade() {
  if (auto* model = fakeGrenade.get()) model->gameObject().SetActive(false);
}

}  // namespace game::player
