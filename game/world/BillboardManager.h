#pragma once
// Turns the billboards near the player to face the player, upright (yaw
// only). Runs `UpdateBillBoard` as a repeating scheduled call every
// `kUpdatePeriod` seconds from its first frame. Hooks: OnFirstFrame.
// Expects its billboards from the scene; missing ones are skipped.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class GameObject;
}

namespace game::world {

class BillboardManager : public platform::core::Component {
 public:
  static constexpr float kUpdatePeriod = 0.25f;
  static void Describe(platform::core::TypeBuilder<BillboardManager>& t);

  std::vector<platform::core::Ref<platform::core::GameObject>> billboards;
  int billboardDistance = 50;

  void OnFirstFrame() override;
  void UpdateBillBoard();
};

}  // namespace game::world
