#pragma once
// The reach of a person: a trigger volume on a child object of the person's
// root that tells the person's ManAI when the player (a collider tagged
// "Player") comes into reach and when it leaves; other tags are ignored.
// A chaser stops and hits while the player is inside; a walker stumbles.
// Hooks: OnCreate (the parent's ManAI), OnTriggerEnter / OnTriggerExit.
// Expects a trigger collider on its own object; without a ManAI above it
// reports nothing.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::physics {
class Collider;
}

namespace game::population {

class ManAI;

class PoliceTrigger : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<PoliceTrigger>& t) { t.Name("PoliceTrigger"); }

  void OnCreate() override;
  void OnTriggerEnter(platform::physics::Collider& other) override;
  void OnTriggerExit(platform::physics::Collider& other) override;

  ManAI* person() const { return man.get(); }

 private:
  platform::core::Ref<ManAI> man;
};

}  // namespace game::population
