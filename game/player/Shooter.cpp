// The frame of the weapon handler: the fire timer, the field-of-view kick,
// the recoil's end and the fire input. The shot itself is in
// ShooterFire.cpp, the slots in ShooterSlots.cpp.
#include "game/player/Shooter.h"

#include <limits>

#include "game/player/Look.h"
#include "game/player/Weapon.h"
#include "game/ui/CheckedPrefs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/vehicles/TouchControls.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace game::player {

using platform::core::Ref;
using platform::core::RefTo;
using platform::core::Time;

Ref<Shooter> Shooter::instance_;

void Shooter::Describe(platform::core::TypeBuilder<Shooter>& t) {
  t.Name("Shooter");
  t.Method("ResetTimer", &Shooter::ResetTimer);
  t.Method("SetEndRecoil", &Shooter::SetEndRecoil);
  t.Method("SwitchNext", &Shooter::SwitchNext);
  t.Method("SwitchPrevious", &Shooter::SwitchPrevious);
  t.Method("SetWeapon", &Shooter::SetWeapon);
  t.Method("UnlockWeaon", &Shooter::UnlockWeaon);
}

void Shooter::OnCreate() {
  instance_ = RefTo(this);
  if (!cam) cam = RefTo(GetComponent<platform::render::Camera>());
  if (!look) look = RefTo(GetComponent<Look>());
  if (Weapon* starter = Slot(kStarterSlot)) starter->IsLocked = false;
}

void Shooter::OnFirstFrame() {
  // Slots handed over after creation get their starter owned here.
  if (Weapon* starter = Slot(kStarterSlot)) starter->IsLocked = false;
  // Until the grenade weapon has taken the stored count, that count is what
  // a save keeps.
  totalGrenades = ui::CheckedPrefs::GetInt(ui::MyPlayerPrefs::grenades, Weapon::kDefaultGrenades, 0,
                                           std::numeric_limits<int>::max());
  SyncGrenadeCount();
}

void Shooter::OnFrame() {
  TrackMouse();
  SyncGrenadeCount();
  Gun();
  LerpFOV();
}

void Shooter::Gun() {
  if (Look* l = look.get()) l->SetRecoil(0.0f);
  Weapon* gun = CurrentGun.get();
  if (!gun) return;
  if (FireHeld() && gun->CanShoot) {
    timer += Time::deltaTime();
    if (timer > gun->timeGap) {
      if (gun->loadedBullets < 1)
        gun->Reload();
      else
        Shoot();
      timer = 0.0f;
    }
  } else if (timer != kReady && !IsInvoking("ResetTimer")) {
    Invoke("ResetTimer", gun->timeGap - timer);
  }
}

void Shooter::LerpFOV() {
  if (auto* c = cam.get()) c->fieldOfView = platform::Lerp(c->fieldOfView, tarFOV, Time::deltaTime() * kFovFollow);
}

platform::core::Routine Shooter::SetFOV() {
  if (Weapon* gun = CurrentGun.get()) tarFOV = gun->shootFOV;
  co_await platform::core::WaitSeconds(kFovKickTime);
  tarFOV = kRestFOV;
}

void Shooter::SetEndRecoil() {
  Weapon* gun = CurrentGun.get();
  if (Look* l = look.get(); l && gun) l->SetRecoil(-gun->recoil);
}

bool Shooter::FireHeld() const {
  if (auto* button = Firetouch.get(); button && button->active()) return true;
  if (PadFireHeld()) return true;
  return mouseFire && mouseHeld_;
}

// The pad fires with the right trigger, and with Y while the grenade is the
// weapon in hand (Y picks the grenade first, see PlayerKeys); not while the
// interface has the pad nor while time stands still.
bool Shooter::PadFireHeld() const {
  using platform::input::Input;
  if (!Input::padConnected() || Input::padNavigating() || Time::timeScale() <= 0.0f) return false;
  if (Input::GetPadAxis(platform::input::PadAxis::RightTrigger) > platform::input::kPadPressThreshold) return true;
  Weapon* grenade = GrenadeWeapon();
  return grenade && CurrentGun.get() == grenade && Input::GetPadButton(platform::input::PadButton::Y);
}

int Shooter::GrenadeSlot() const {
  Weapon* grenade = GrenadeWeapon();
  for (size_t i = 0; grenade && i < Guns.size(); ++i)
    if (Guns[i].get() == grenade) return static_cast<int>(i);
  return -1;
}

// The press counts only when it did not start on a widget (the pause menu,
// a pickup button, the phone) nor while time stands still (paused); a drag
// that began on one stays on it.
void Shooter::TrackMouse() {
  using platform::input::Input;
  if (!mouseFire) {
    mouseHeld_ = false;
    return;
  }
  if (Input::GetMouseButtonDown(0)) {
    bool onUi = false;
    if (auto* ui = platform::core::Engine::Current().FindSystem<platform::ui::UiSystem>())
      onUi = ui->IsPointerOverUi(platform::ui::UiSystem::kMousePointer);
    mouseHeld_ = !onUi && Time::timeScale() > 0.0f;
  }
  if (!Input::GetMouseButton(0)) mouseHeld_ = false;
}

}  // namespace game::player
