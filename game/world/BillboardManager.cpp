/*
 * Turns nearby billboards on a repeating scheduled call instead of every frame. The schedule finds
 * its method by name, so the string in OnFirstFrame must match the one registered in Describe.
 */
#include "game/world/BillboardManager.h"

#include "game/player/PlayerController.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"

namespace game::world {

using namespace platform::core;
using platform::Vec3;

void BillboardManager::Describe(TypeBuilder<BillboardManager>& t) {
  t.Name("BillboardManager");
  t.Method("UpdateBillBoard", &BillboardManager::UpdateBillBoard);
}

void BillboardManager::OnFirstFrame() {
  InvokeRepeating("UpdateBillBoard", 0.0f, kUpdatePeriod);
}

void BillboardManager::UpdateBillBoard() {
  auto* gm = GameManager::Instance();
  auto* body = gm ? gm->player.get() : nullptr;
  if (!body) return;
  const Vec3 eye = body->transform().position();
  for (auto& ref : billboards) {
    GameObject* board = ref.get();
    if (!board) continue;
    Transform& t = board->transform();
    if (glm::length(t.position() - eye) >= static_cast<float>(billboardDistance)) continue;
    t.LookAt(eye);
    // LookAt also tilts a board towards an eye at another height; pitch and roll are cleared,
    // leaving the yaw.
    t.SetEulerAngles(Vec3(0.0f, t.eulerAngles().y, 0.0f));
  }
}

}  // namespace game::world
