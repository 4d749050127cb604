// Build index 3: the city, built in parts (see CityParts.h).
#include "content/scenes/CityParts.h"
#include "content/scenes/Scenes.h"

namespace content {

void BuildCityScene() {
  const CityLayout& city = BuildCity();
  auto& managers = BuildWorldManagers(city);
  BuildPlayerRig(city);
  BuildHud(managers);
}

}  // namespace content
