/*
 * Polls the keyboard each frame and turns presses into UIManager calls, reading panel and car
 * state afresh so that toggles follow the display. Look-back and the drive caption are remembered
 * between frames and acted on only when they change.
 */
#include "content/hud/HudKeys.h"

#include "game/localisation/Localizator.h"
#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"

namespace content::hud {

using platform::input::Input;
using platform::input::KeyCode;

void HudKeys::OnFrame() {
  auto* hud = game::ui::UIManager::Instance();
  if (!hud) return;
  auto* a = hud->Anim();
  const bool paused = a && a->GetBool("Pause");
  const bool mapOpen = hud->Map && hud->Map->activeInHierarchy();
  auto* gm = game::world::GameManager::Instance();
  const bool inCar = gm && gm->InTheCar;

  if (Input::GetKeyDown(KeyCode::M) && !paused) hud->OpenMap(!mapOpen);
  if (Input::GetKeyDown(KeyCode::P) && !paused && !mapOpen) hud->ShowMobile(!(a && a->GetBool("ShowMob")));
  if (Input::GetKeyDown(KeyCode::H)) hud->ShowTutorial(!(hud->Tutorial && hud->Tutorial->activeSelf()));

  // Leaving the car with the key still down makes this false, so the release is still sent.
  const bool wantBack = inCar && Input::GetKey(KeyCode::C);
  if (wantBack != lookingBack_) {
    lookingBack_ = wantBack;
    hud->LookBack(wantBack);
  }

  const int caption = inCar ? 1 : 0;
  // The initial -1 matches neither state, forcing a first update once the button exists.
  if (caption != driveCaption_ && hud->driveButton) {
    driveCaption_ = caption;
    if (auto* label = hud->driveButton->GetComponentInChildren<platform::ui::Label>(true))
      label->SetText(game::localisation::Localizator::GetLoc(inCar ? "Exit Car" : "Drive"));
  }
}

}  // namespace content::hud
