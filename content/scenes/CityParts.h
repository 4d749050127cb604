#pragma once
// The city scene is built in parts, each in its own content folder:
//   city/    the streets, blocks, places, lights, cameras and navigation;
//   world/   the world director and the managers of effects, sound and time;
//   player/  the player rig (body, first-person camera, arms and weapons);
//   hud/     the heads-up display canvas.
// BuildCityScene calls them in this order; later parts may read what earlier
// parts made (the city's layout, the managers).
#include "platform/core/Math.h"

namespace platform::core {
class GameObject;
}

namespace content {

// What the city part tells the others about the world it built.
struct CityLayout {
  platform::Vec3 playerSpawn{0.0f, 1.0f, 0.0f};
  float playerSpawnYaw = 0.0f;  // degrees
};

// Builds the city; returns its layout.
const CityLayout& BuildCity();
// The layout of the city built last.
const CityLayout& CurrentCityLayout();
// The object carrying the scene's managers (GameManager, Bank, UIManager, ...).
platform::core::GameObject& BuildWorldManagers(const CityLayout& city);
void BuildPlayerRig(const CityLayout& city);
void BuildHud(platform::core::GameObject& managers);

}  // namespace content
