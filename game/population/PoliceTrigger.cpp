/*
 * Passes the player's entry into and exit from a trigger volume on to a ManAI that is looked up
 * once, on creation. If that reference is null, both hooks do nothing.
 */
#include "game/population/PoliceTrigger.h"

#include "game/population/ManAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game::population {

using namespace platform::core;

void PoliceTrigger::OnCreate() {
  // The direct parent is asked first, so its ManAI wins over one found by the wider search.
  Transform* parent = transform().parent();
  ManAI* found = parent ? parent->gameObject().GetComponent<ManAI>() : nullptr;
  // A volume nested deeper under the person still finds it.
  if (!found) found = GetComponentInParent<ManAI>();
  man = RefTo(found);
}

void PoliceTrigger::OnTriggerEnter(platform::physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (auto* m = man.get()) m->StartHitting();
}

void PoliceTrigger::OnTriggerExit(platform::physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (auto* m = man.get()) m->StopHitting();
}

}  // namespace game::population
