/*
 * Marks its object to survive loading, then schedules the menu scene through the method name
 * registered in Describe.
 */
#include "game/world/DDOL.h"

#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"

namespace game::world {

using namespace platform::core;

void DDOL::Describe(TypeBuilder<DDOL>& t) {
  t.Name("DDOL");
  t.Method("LoadGame", &DDOL::LoadGame);
}

void DDOL::OnCreate() {
  KeepAcrossLoads(gameObject());
  Invoke("LoadGame", static_cast<float>(d));
}

void DDOL::LoadGame() { SceneManager::LoadScene(kMenuScene); }

}  // namespace game::world
