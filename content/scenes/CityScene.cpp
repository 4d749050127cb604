// Build index 3: the city, built in parts (see CityParts.h).
#include "content/scenes/CityParts.h"
#include "content/scenes/Scenes.h"
#include "content/people/People.h"
#include "content/traffic/Traffic.h"

namespace content {

void BuildCityScene() {
  const CityLayout& city = BuildCity();
  auto& managers = BuildWorldManagers(city);
  traffic::PlaceTraffic(city);
  BuildPlayerRig(city);
  BuildCars(managers, city);
  BuildShop(managers, city);
  BuildPopulation(managers, city);
  BuildHud(managers);
}

}  // namespace content
