#pragma once
// One of the player's weapons under the first-person arms: a gun, the bare
// hand or the grenade. It keeps its magazine and reserve (for the grenade a
// bullet is one grenade), writes the HUD's bullet counter, plays the shot's
// effects, reloads, lands the hand's delayed blow and throws grenades. The
// weapon handler (`Shooter`) selects it and decides when it fires.
//
// Hooks: OnCreate (finds the Animator on its object), OnEnable (loads when
// the magazine is empty), OnFirstFrame (the grenade takes its stored count;
// every kind loads once more, so a first activation loads twice; a grenade
// weapon left with nothing loaded hides the hand model).
// Expects an Animator on the same object whose clips call, by name,
// "LoadMagazine", "PlayShot", "PlayReload", "DropShell", "SpawnGrenade" and
// "ShowHandGrenade" (triggers "Shoot" and "Reload"). Every other part
// (particles, muzzle, hand model, clips, icon) is optional and skipped when
// missing.
#include "game/player/WeaponType.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform::animation {
class Animator;
}
namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core
namespace platform::physics {
class Rigidbody;
}
namespace platform::render {
class ParticleSystem;
}
namespace game::population {
class ManAI;
}

namespace game::player {

class Weapon : public platform::core::Component {
 public:
  static constexpr float kMuzzleFlashTime = 0.05f;
  // Stored grenade count when nothing is stored.
  static constexpr int kDefaultGrenades = 6;
  // Label key of the hand's counter (it ends in two blanks).
  static constexpr const char* kUnlimitedKey = "over Million  ";

  static void Describe(platform::core::TypeBuilder<Weapon>& t);

  WeaponType type = Rifle;
  bool IsLocked = false;
  platform::core::Ref<platform::render::ParticleSystem> shell;
  platform::core::Ref<platform::render::ParticleSystem> smoke;
  // Without a muzzle the weapon plays no flash, smoke, shell or shot sound.
  platform::core::Ref<platform::core::Transform> muzzle;
  // The grenade model in the hand; for the hand, where a blow's blood plays.
  platform::core::Ref<platform::core::Transform> fakeGrenade;
  float timeGap = 0.1f;
  float explosionDelay = 2.0f;
  float recoil = 0.0f;
  float shootFOV = 70.0f;
  int gunDamage = 20;
  int damageForce = 100;
  int range = 100;
  int throwPow = 10;
  int loadedBullets = 0;
  int magSize = 6;
  int ammo = 100;
  bool CanShoot = false;
  platform::audio::AudioClipPtr bang;
  platform::audio::AudioClipPtr reload;
  platform::core::Ref<platform::core::GameObject> icon;
  platform::core::Ref<platform::animation::Animator> anim;
  bool hitThisTime = false;
  platform::core::Ref<population::ManAI> man;
  platform::core::Ref<platform::physics::Rigidbody> rb;

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;

  // Fills the magazine from the reserve; what was loaded is replaced, not
  // returned. Allows shooting again.
  void LoadMagazine();
  // Starts a reload when there is a reserve (no animation for the grenade).
  void Reload();
  // Writes "loaded/reserve" (the hand: the localised unlimited text) to the
  // HUD's bullet label.
  void UpdateBulletCounter();
  // The shot's trigger, effects and bullet use.
  void ShootGunFx();
  void Muzzle();
  void ResetMuzzle();
  // Records the target of a hand blow; it is hit at the clip's impact.
  void BulletHitTheMan(bool hit, population::ManAI* man_);
  void BulletHitTheMan(bool hit, platform::physics::Rigidbody* rb_);
  // ---- called by the clips ----
  void PlayShot();
  void PlayReload();
  void DropShell();
  void SpawnGrenade();
  void ShowHandGrenade();
  void HideHandGrenade();

  // The text UpdateBulletCounter writes.
  std::string BulletCounterText() const;
  // True once the first frame has run (a grenade has taken its stored count).
  bool firstFrameDone() const { return firstFrameDone_; }

 private:
  bool firstFrameDone_ = false;
};

}  // namespace game::player
