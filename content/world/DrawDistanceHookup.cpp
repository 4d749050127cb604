/*
 * Looks up the scene's camera on creation, by tag and then by type, and passes it with the current
 * city layout to AddDrawDistances.
 */
#include "content/world/DrawDistanceHookup.h"

#include "content/scenes/CityParts.h"
#include "content/world/WorldParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace content::world {

using namespace platform::core;

void DrawDistanceHookup::OnCreate() {
  Engine& engine = Engine::Current();
  GameObject* eye = engine.FindWithTag(platform::render::kMainCameraTag);
  // A tagged object without a Camera does not count and leads to the search by type.
  if (!eye || !eye->GetComponent<platform::render::Camera>()) {
    auto* any = engine.FindObjectOfType<platform::render::Camera>();
    eye = any ? &any->gameObject() : nullptr;
  }
  if (!eye) {
    Log::Line("DrawDistanceHookup: no camera in the city; draw distances not set");
    return;
  }
  AddDrawDistances(*eye, CurrentCityLayout());
}

}  // namespace content::world
