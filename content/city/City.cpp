#include "content/scenes/CityParts.h"

namespace content {
namespace {
CityLayout layout;
}

const CityLayout& BuildCity() { return layout; }
const CityLayout& CurrentCityLayout() { return layout; }

}  // namespace content
