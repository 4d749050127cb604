#pragma once
// The traffic part of the city scene: car templates drawn from primitives
// and their placement on the city's spawn markers, parking spots and
// waypoint chain. Call PlaceTraffic after the world managers exist (it
// hands the waypoint chain to the population manager and installs the
// vehicles' culling-proxy hook).
#include <string>
#include <vector>

namespace platform::core {
class Engine;
class Template;
}  // namespace platform::core

namespace content {

struct CityLayout;

namespace traffic {

// Vehicle ids of the traffic bodies (VehicleBody.id), for garage lists.
inline constexpr int kFirstTrafficCarId = 11;

// The layer of every drivable city car (traffic, parked and ordered): the
// chase camera's wall and ground casts leave it out, so the camera never
// stops against the car it follows.
inline constexpr int kCarLayer = 8;

// Template names.
inline constexpr const char* kWaypointCarTemplate = "WaypointCar";

// Registers the templates once per engine (later calls find them).
void RegisterTrafficTemplates(platform::core::Engine& engine);
// The drivable bodies that follow a target (AutoDriver on the root, the
// car's controller).
std::vector<const platform::core::Template*> MovingCarTemplates();
// The same bodies parked: no AutoDriver, nobody at the wheel, `Cull` set.
std::vector<const platform::core::Template*> ParkedCarTemplates();

struct TrafficCounts {
  int spawnMarkers = 0;  // traffic markers with a CarSpawner
  int parkedMarkers = 0;
  int waypointCars = 0;
};
TrafficCounts PlaceTraffic(const CityLayout& city);

}  // namespace traffic
}  // namespace content
