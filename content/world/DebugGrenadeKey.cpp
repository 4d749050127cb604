/*
 * Throws a grenade on the frame G goes down, from a hand object that is kept under the main camera
 * and reused.
 */
#include "content/world/DebugGrenadeKey.h"

#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace content::world {

using namespace platform::core;
using platform::Vec3;

void DebugGrenadeKey::OnFrame() {
  if (!platform::input::Input::GetKeyDown(platform::input::KeyCode::G)) return;
  auto* gm = game::world::GameManager::Instance();
  auto* camera = platform::render::Camera::main();
  if (!gm || !camera) return;
  Transform& eye = camera->transform();
  // Also true when the main camera has changed, so the throw starts from the current view.
  if (!hand_ || hand_->parent() != &eye) {
    auto& hand = GameObject::Create("DebugGrenadeHand", &eye);
    hand.transform().SetLocalPosition(Vec3(0.25f, -0.25f, 0.8f));
    hand_ = RefTo(&hand.transform());
  }
  // The lift is along world up: a level view gives 14 forward and 3 up.
  Vec3 throwVelocity = eye.forward() * kThrowSpeed + Vec3(0, 3.0f, 0);
  gm->SpawnGrenade(*hand_, throwVelocity, kFuse);
}

}  // namespace content::world
