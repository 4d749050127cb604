// The inventory and the gun shop (being built).
#include "content/scenes/CityParts.h"

namespace content {

void BuildShop(platform::core::GameObject&, const CityLayout&) {}

}  // namespace content
