#pragma once
// The city scene is built in parts, each in its own content folder:
//   city/    the streets, blocks, places, lights, cameras and navigation;
//   world/   the world director and the managers of effects, sound and time;
//   traffic/ the traffic cars, parked cars and waypoint cars;
//   people/  pedestrians, police, idle extras and shopkeepers;
//   player/  the player rig (body, first-person camera, arms and weapons);
//   cars/    the chase camera rig and the cars ordered by phone;
//   shop/    the inventory, gun displays and shop items;
//   hud/     the heads-up display canvas (with the phone/ panel).
// BuildCityScene calls them in this order; later parts may read what earlier
// parts made (the city's layout, the managers).
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core

namespace content {

// A place and a heading (degrees about +y; 0 looks along +z).
struct CityPose {
  platform::Vec3 position{0.0f};
  float yaw = 0.0f;
};

// Idle extras stand still in one pose (the ManAI pose flags).
enum class IdlePose { Phone, SitAim, Angry, Dance };

struct IdleSpot {
  CityPose pose;
  IdlePose kind = IdlePose::Phone;
  int danceId = 0;  // for Dance: 1..4, above 4 a random dance
};

// One gun display of the shop. The object (tag "WPN", box collider) is named
// `name`; the name forms the stored keys (name + "Bought", name + "Ammo").
struct GunDisplay {
  std::string name;
  int inventoryIndex = 0;  // position in Inventory.guns
  int price = 100;
  platform::core::Ref<platform::core::GameObject> object;
  platform::Vec3 labelPosition{0.0f};  // where the price label goes (world)
  float labelYaw = 0.0f;
};

// A closed loop of points along the right-hand lane, in driving order; the
// last point connects back to the first.
struct CarRoute {
  std::vector<platform::Vec3> points;
};

// A traffic-car spawn marker: an empty object named "CarSpawner N" standing
// on `route` at point `routeIndex`, facing along the route.
struct CarSpawnSpot {
  CityPose pose;
  int route = 0;
  int routeIndex = 0;
  platform::core::Ref<platform::core::GameObject> marker;
};

// A prop that turns for ever (the FxManager's Spinner records).
struct SpinnerSpot {
  platform::core::Ref<platform::core::Transform> obj;
  platform::Vec3 axis{0, 1, 0};
  float speed = 90.0f;  // degrees per second per unit of axis
};

// The draw distances of one quality choice (layer 14, 15, 16 and the rest).
struct CullingRecord {
  int all = 0;
  int lowest = 0;
  int medium = 0;
  int high = 0;
};

// What the city part tells the others about the world it built.
struct CityLayout {
  platform::Vec3 playerSpawn{0.0f, 1.0f, 0.0f};
  float playerSpawnYaw = 0.0f;  // degrees

  uint64_t seed = 0;
  platform::Vec2 worldMin{0.0f};  // the city's ground rectangle (x, z)
  platform::Vec2 worldMax{0.0f};
  // A hash of the generated plan: equal for equal cities.
  uint64_t planHash = 0;

  // Pedestrian target points on sidewalks (AIManager.manTargets), as empty
  // objects "ManTarget N" and as positions, in the same order.
  std::vector<platform::core::Ref<platform::core::Transform>> manTargets;
  std::vector<platform::Vec3> manTargetPoints;
  // The waypoint chain of traffic cars (AIManager.carTargets), in driving
  // order round the blocks. Each point is an object "CarNav N" with a
  // trigger box tagged "CarNav". The last point repeats the first, so a
  // chain that never heads for its last point still closes the loop.
  std::vector<platform::core::Ref<platform::core::Transform>> carTargets;
  std::vector<platform::Vec3> carTargetPoints;
  // Lane loops for follow targets of agent-less traffic, and the spawn
  // markers standing on them.
  std::vector<CarRoute> carRoutes;
  std::vector<CarSpawnSpot> carSpawners;
  // Kerbside spots for parked cars, facing along the street.
  std::vector<CityPose> parkedCars;
  std::vector<IdleSpot> idleSpots;
  std::vector<CityPose> shopkeeperSpots;

  // Places.
  std::vector<GunDisplay> gunDisplays;                        // by inventory index (0 = starter gun)
  platform::core::Ref<platform::core::GameObject> ammoItem;   // tag "Ammo"
  platform::core::Ref<platform::core::GameObject> nadeItem;   // tag "Nade"
  platform::core::Ref<platform::core::GameObject> savePoint;  // trigger, tag "Save"
  platform::core::Ref<platform::core::GameObject> garage;     // trigger volume "Garage"
  CityPose garageSpot;                                        // where a parked car comes back
  platform::core::Ref<platform::core::GameObject> interior;   // trigger, tag "Inter"
  std::vector<platform::core::Ref<platform::core::GameObject>> billboards;
  std::vector<SpinnerSpot> spinners;
  platform::core::Ref<platform::core::Transform> helicopter;  // inactive model
  // A closed flight loop over the city (35-60 m up), for a scripted flight.
  std::vector<platform::Vec3> helicopterPath;
  platform::core::Ref<platform::core::Transform> sun;          // directional light
  platform::core::Ref<platform::core::GameObject> houseLight;  // point light
  platform::core::Ref<platform::core::GameObject> overviewCamera;

  // Draw distances of the city camera: one per layer (index = layer), the
  // default distance and the three quality records (choices 1, 2, 3).
  std::array<float, 32> layerCullDistances{};
  float defaultCullDistance = 0.0f;
  CullingRecord low, medium, high;

  // The map picture, drawn from the layout: x to the right, +z up, the
  // world origin at the centre; it covers worldMin..worldMax. Set its
  // RectTransform to (world size * mapUnitsPerMetre) for the full map and
  // (world size * miniMapUnitsPerMetre) for the minimap.
  platform::core::ImagePtr mapImage;
  float mapUnitsPerMetre = 0.428f;
  float miniMapUnitsPerMetre = 1.285f;

  // Points on the middle of every street (every few metres), for tests and
  // for anything that needs to stand on a road.
  std::vector<platform::Vec3> roadSamples;
  float lowestStreetHeight = 0.0f;
  float highestStreetHeight = 0.0f;
};

// Builds the city; returns its layout.
const CityLayout& BuildCity();
// The layout of the city built last.
const CityLayout& CurrentCityLayout();
// The object carrying the scene's managers (GameManager, Bank, UIManager, ...).
platform::core::GameObject& BuildWorldManagers(const CityLayout& city);
void BuildPlayerRig(const CityLayout& city);
void BuildHud(platform::core::GameObject& managers);
// The car chase rig, the ordered-car templates and their hookup to the
// world director.
void BuildCars(platform::core::GameObject& managers, const CityLayout& city);
// The driving control set (pad, pedals, boost, look back) inside the HUD
// canvas, handed to UIManager as CarControls / nosButton; returns its root.
platform::core::GameObject& BuildDrivingControls(platform::core::Transform& hudCanvas,
                                                 platform::core::GameObject& managers);
// The inventory, the gun displays' price tags and the shop items.
void BuildShop(platform::core::GameObject& managers, const CityLayout& city);
// The phone panel with its apps, inside the HUD canvas; returns its root.
platform::core::GameObject& BuildPhone(platform::core::Transform& hudCanvas, platform::core::GameObject& managers);

}  // namespace content
