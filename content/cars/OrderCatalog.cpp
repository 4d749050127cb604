/*
 * Ties each car to a GameManager field and, where it has a button, to a label key and an IDude
 * method. The fields and methods are member pointers, so the table holds no objects and callers
 * apply it to their own instances.
 */
#include "content/cars/OrderCatalog.h"

#include "game/economy/IDude.h"
#include "game/world/GameManager.h"

namespace content::cars {

namespace {

using game::economy::IDude;
using game::world::GameManager;

// In the phone's order: two to a row, top to bottom.
constexpr OrderCatalogEntry kCatalog[] = {
    {OrderCar::Drift, &GameManager::O_driftCar, "Phone Car Drifty", &IDude::Click_OrderDrifty},
    {OrderCar::Sports, &GameManager::O_Lambo, "Phone Car Lambo", &IDude::Click_OrderLambo},
    {OrderCar::RampTruck, &GameManager::O_Rampy, "Phone Car Rampy", &IDude::Click_OrderRampy},
    {OrderCar::Hyper, &GameManager::O_Buggati, "Phone Car Buggati", &IDude::Click_OrderBuggati},
    {OrderCar::Kart, &GameManager::O_Kart, "Phone Car Kart", &IDude::Click_OrderKart},
    {OrderCar::Quad, &GameManager::O_Quad, "Phone Car Quad", &IDude::Click_OrderQuad},
    {OrderCar::Skateboard, &GameManager::O_Skate, "Phone Car Skate", &IDude::Click_OrderSkateBoard},
    {OrderCar::TimeCoupe, &GameManager::O_Delorean, "Phone Car Delorean", &IDude::Click_OrderDelorean},
    {OrderCar::Muscle, &GameManager::O_MuscleCar, nullptr, nullptr},
};

}  // namespace

// The view points into a constant array and stays valid throughout; check phoneKey and order for
// null before use, as for Muscle.
std::span<const OrderCatalogEntry> OrderCatalog() {
  return kCatalog;
}

}  // namespace content::cars
