#include "content/scenes/CityParts.h"

namespace content {

void BuildPlayerRig(const CityLayout&) {}

}  // namespace content
