#pragma once
// The real city with a chosen population, for benchmarks: `people`
// pedestrians from the city's own population manager and exactly
// `trafficCars` target-following traffic cars (the city's own markers, each
// making a car, and more spread along the lane loops where the city has
// fewer), all kept switched on (no distance culling). Parked cars stay as the
// city has them.
namespace platform::core {
class GameObject;
class Engine;
}  // namespace platform::core
namespace content {
struct CityLayout;
}

namespace bench {

// Sets the population of a city being built: after its traffic markers and
// its population manager (on `managers`) are made.
void PopulateCity(platform::core::GameObject& managers, const content::CityLayout& city, int people, int trafficCars);

// Registers build index 3 ("City") as the whole city scene with that
// population (replacing the content's own builder); LoadScene(3) builds it.
void RegisterPopulatedCity(platform::core::Engine& engine, int people, int trafficCars);

}  // namespace bench
