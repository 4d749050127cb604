/*
 * Links the player's health, aiming and zone contacts to the scene's managers, each fetched at the
 * moment of use. A blow goes from TakeDamage to the health bar and, at zero, to Die, which swaps
 * the body for the ragdoll and schedules the restart. OnFrame feeds the stick to the animator,
 * whose root motion comes back through OnAnimatorMove. Door and interior zones are undone on exit,
 * while a save zone acts on entry alone.
 */
#include "game/player/PlayerController.h"

#include "game/economy/Inventory.h"
#include "game/player/Look.h"
#include "game/player/Shooter.h"
#include "game/population/AIManager.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/joystick/VirtualAxes.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace game::player {

using namespace platform::core;
using platform::Vec3;

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
  t.Name("PlayerController");
  // Heal is started by name in OnFirstFrame, so this string and the one used there must stay the
  // same.
  t.Method("Heal", &PlayerController::Heal);
  t.Method("Die", &PlayerController::Die);
  t.Method("SpawnRagdoll", &PlayerController::SpawnRagdoll);
  t.Method("Aim", &PlayerController::Aim);
  t.Method("ResetFov", &PlayerController::ResetFov);
}

void PlayerController::OnCreate() {
  if (!anim) anim = RefTo(GetComponent<platform::animation::Animator>());
  if (!look) look = RefTo(GetComponentInChildren<Look>(true));
  mover = RefTo(GetComponent<platform::physics::CharacterMover>());
}

void PlayerController::OnFirstFrame() {
  InvokeRepeating("Heal", kHealFirstDelay, kHealPeriod);
}

void PlayerController::OnFrame() {
  const float h = platform::joystick::VirtualAxes::GetAxis(platform::joystick::kHorizontal);
  const float v = platform::joystick::VirtualAxes::GetAxis(platform::joystick::kVertical);
  if (auto* a = anim.get()) a->SetFloat("walkSpeed", std::fabs(h + v), kWalkDamp, kWalkStep);
  // The development key K: a real death (ragdoll, slow motion, the restart),
  // never a ragdoll that still counts as alive with no way on.
  if (platform::input::Input::GetKeyDown(platform::input::KeyCode::K)) Die();
}

void PlayerController::OnAnimatorMove(const Vec3& deltaPosition) {
  // A disabled or inactive mover is passed over, and the root motion is then added straight to the
  // transform.
  if (auto* m = mover.get(); m && m->isActiveAndEnabled()) {
    m->Move(deltaPosition);
    return;
  }
  transform().SetPosition(transform().position() + deltaPosition);
}

void PlayerController::TakeDamage(int damage_) {
  if (!IsAlive) return;
  health -= damage_;
  // The bar gets the raw result, which may be below zero: 10 health less 25 damage reports -15,
  // and Die runs after that.
  if (auto* ui = ui::UIManager::Instance()) ui->UpdateHealthBar(health, damage_);
  if (health <= 0) Die();
}

void PlayerController::Heal() {
  // The test leaves room for a whole step, so healing cannot pass 100: 97 becomes 100, while 98
  // and 99 stay as they are.
  if (health > kFullHealth - kHealAmount) return;
  health += kHealAmount;
  if (auto* ui = ui::UIManager::Instance()) ui->UpdateHealthBar(health, 0);
}

void PlayerController::Die() {
  if (!IsAlive) return;  // already dead: one ragdoll, one restart
  // Cleared before the steps below, so a blow or a second Die arriving during them is turned away.
  IsAlive = false;
  auto* gm = world::GameManager::Instance();
  if (gm && gm->InTheCar) {
    if (auto* cam = platform::render::Camera::main()) cam->gameObject().SetActive(false);
    if (auto* fx = world::FxManager::Instance()) fx->PlayExplposionPs(transform().position());
    if (auto* audio = world::AudioManager::Instance()) audio->PlayGrenadeSound();
  }
  SpawnRagdoll();
  if (gm) gm->BlurViews(world::GameManager::kDeathBlur);  // the death view, under the game-over text
  if (auto* fx = world::FxManager::Instance()) fx->SLowMo(kDeathSlowMo);
  if (auto* audio = world::AudioManager::Instance()) audio->PlayGlobalAudio(audio->wasted);
  if (auto* ui = ui::UIManager::Instance()) ui->GameOver();
  // The restart is timed on the progress manager, not here: with a ragdoll present, SpawnRagdoll
  // has already switched this object off.
  if (auto* progress = world::ProgressManager::Instance()) progress->Invoke("Restart", kRestartDelay);
  Log::Line("Player died");
}

void PlayerController::SpawnRagdoll() {
  Transform* ragdoll = PlayerRagdoll.get();
  if (!ragdoll) {
    Log::Line("PlayerController: no ragdoll to spawn");
    return;
  }
  ragdoll->SetPosition(transform().position() - Vec3(0.0f, 1.0f, 0.0f));
  if (auto* cam = ragdollCam.get()) {
    Transform* eye = nullptr;
    // The ragdoll's camera takes over the view direction from the shooter, or from the Look when
    // the director or shooter is missing; with neither it keeps its own rotation.
    if (auto* gm = world::GameManager::Instance(); gm && gm->shooter) eye = &gm->shooter->transform();
    if (!eye && look) eye = &look->transform();
    if (eye) cam->SetRotation(eye->rotation());
  }
  // The field itself is overwritten, so a second run would turn it again. For a body turned 180
  // degrees about the vertical, (0, 2, -3) becomes (0, 2, 3).
  force = transform().TransformDirection(force);
  gameObject().SetActive(false);
  ragdoll->gameObject().SetActive(true);
  if (auto* root = PlayerRoot.get()) root->SetVelocity(force);
}

void PlayerController::Aim() {
  IsAiming = !IsAiming;
  if (auto* a = anim.get()) a->SetBool("Aim", IsAiming);
  // Aiming ends by restoring the first-frame value, not by doubling, so repeated toggles cannot
  // drift: 10 goes to 5 and back to 10.
  if (auto* l = look.get()) {
    if (IsAiming)
      l->sensitivity /= 2.0f;
    else
      l->ResetSensitivity();
  }
}

float PlayerController::FeetBelowOrigin() const {
  // The centre offset is turned by the body's rotation before its height is used: height 2 and
  // centre y 0.1 on an upright body give 0.9.
  if (auto* m = mover.get()) return m->height() * 0.5f - (transform().rotation() * m->center()).y;
  // Here the object's scale is applied to both terms: height 2, centre y 0.5 and scale 2 give 2 -
  // 1 = 1.
  if (auto* capsule = GetComponent<platform::physics::CapsuleCollider>(); capsule && capsule->direction() == 1)
    return capsule->height() * 0.5f * transform().lossyScale().y - capsule->center().y * transform().lossyScale().y;
  return 0.0f;
}

void PlayerController::StopAiming() {
  if (IsAiming) Aim();
}

void PlayerController::BlurCam(bool blur) {
  if (auto* a = anim.get()) a->SetBool("ShowFx", blur);
}

void PlayerController::ResetFov() {
  if (auto* arms = armRig.get()) {
    arms->SetLocalPosition(Vec3(0.0f));
    arms->SetLocalRotation(platform::Quat(1, 0, 0, 0));
  }
  if (auto* l = look.get())
    if (auto* cam = l->GetComponent<platform::render::Camera>()) cam->fieldOfView = kCarFov;
}

void PlayerController::OnTriggerEnter(platform::physics::Collider& other) {
  GameObject& zone = other.gameObject();
  auto* gm = world::GameManager::Instance();
  auto* ui = ui::UIManager::Instance();
  if (zone.CompareTag("CDoor")) {
    Transform* car = zone.transform().parent();
    // The car's input is expected on the door's parent. Without it the method leaves before
    // touching carToDrive or the drive button.
    auto* input = car ? car->gameObject().GetComponent<vehicles::MobileInputGet>() : nullptr;
    if (!input) {
      Log::Line("PlayerController: car door without a MobileInputGet on its parent");
      return;
    }
    if (gm) gm->carToDrive = RefTo(input);
    if (ui) ui->ShowDriveButton(true);
  } else if (zone.CompareTag("Save")) {
    Save();
  } else if (zone.CompareTag("Inter")) {
    if (auto* ai = population::AIManager::Instance()) ai->MinimizeDist();
  }
}

// Guns, reserves, money, then the grenade count and the parked car, in one
// commit; the grenade count is brought up to date first. The toast says
// whether the save reached the store.
void PlayerController::Save() {
  if (auto* shooter = Shooter::instance()) shooter->SyncGrenadeCount();
  // Stays false without an inventory, so that case shows the failure toast too.
  bool saved = false;
  if (auto* inventory = economy::Inventory::Instance())
    saved = inventory->SaveProgress();
  else
    Log::Line("PlayerController: no inventory in the scene; nothing saved");
  if (auto* ui = ui::UIManager::Instance()) {
    if (saved)
      ui->ShowMessage();
    else
      ui->ShowSaveFailed();
  }
}

void PlayerController::OnTriggerExit(platform::physics::Collider& other) {
  GameObject& zone = other.gameObject();
  if (zone.CompareTag("CDoor")) {
    if (auto* gm = world::GameManager::Instance()) gm->carToDrive = {};
    if (auto* ui = ui::UIManager::Instance()) ui->ShowDriveButton(false);
  } else if (zone.CompareTag("Inter")) {
    if (auto* ai = population::AIManager::Instance()) ai->ResetDist();
  }
}

}  // namespace game::player
