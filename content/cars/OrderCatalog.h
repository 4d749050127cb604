#pragma once
// The one table of what the phone can order: for each car, the content's
// car (its design and template, `OrderCar`), the world director's order
// field its template goes into, and the phone button that orders it (the
// label key and the phone's operation). A car without a button is still
// handed to the director (the garage can bring it back).
#include <span>

#include "content/cars/OrderCars.h"

namespace platform::core {
class Template;
}
namespace game::economy {
class IDude;
}

namespace content::cars {

struct OrderCatalogEntry {
  OrderCar car;
  const platform::core::Template* game::world::GameManager::*orderField;
  const char* phoneKey;                    // nullptr: not on the phone
  void (game::economy::IDude::*order)();  // the phone button's operation
};

std::span<const OrderCatalogEntry> OrderCatalog();

}  // namespace content::cars
