#pragma once
// A small scene for the traffic tests: the managers object (GameManager and
// AIManager), a player stand-in tagged "Player" and helpers for a waypoint
// chain of "CarNav" trigger boxes.
#include "game/population/AIManager.h"
#include "game/population/TrafficLinks.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace traffic_test {

class TrafficWorld : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    using namespace platform::core;
    player = &GameObject::Create("Player Stand-in");
    player->SetTag("Player");
    managers = &GameObject::Create("Managers");
    gm = &managers->AddComponent<game::world::GameManager>();
    ai = &managers->AddComponent<game::population::AIManager>();
    ai->manCount = 0;  // traffic only: no pedestrians drawing from the generator
  }

  // Appends a waypoint "CarNav N" with a 4 x 3 x 4 m trigger box at `p`.
  platform::core::Transform& AddWaypoint(const platform::Vec3& p) {
    using namespace platform::core;
    auto* chain = game::population::TrafficLinks::CarTargets();
    const size_t n = chain ? chain->size() : 0;
    GameObject& o = GameObject::Create("CarNav " + std::to_string(n));
    o.SetTag("CarNav");
    o.transform().SetPosition(p + platform::Vec3(0, 1.5f, 0));
    auto& box = o.AddComponent<platform::physics::BoxCollider>();
    box.SetSize({4.0f, 3.0f, 4.0f});
    box.SetIsTrigger(true);
    if (chain) chain->push_back(RefTo(&o.transform()));
    return o.transform();
  }

  platform::core::GameObject* player = nullptr;
  platform::core::GameObject* managers = nullptr;
  game::world::GameManager* gm = nullptr;
  game::population::AIManager* ai = nullptr;
};

}  // namespace traffic_test
