// The car chase rig and the ordered-car templates (being built).
#include "content/scenes/CityParts.h"

namespace content {

void BuildCars(platform::core::GameObject&, const CityLayout&) {}

}  // namespace content
