// GameManager: switching the player between walking and driving, and the
// cars ordered from the phone.
#include "game/world/GameManager.h"

namespace game::world {

void GameManager::EnterOrExitCar() {}
void GameManager::EnterCar() {}
void GameManager::ExitCar() {}

void GameManager::OrderDrifty() { CarToSpawn = O_driftCar; }
void GameManager::OrderLambo() { CarToSpawn = O_Lambo; }
void GameManager::OrderRampy() { CarToSpawn = O_Rampy; }
void GameManager::OrderBuggati() { CarToSpawn = O_Buggati; }
void GameManager::OrderKart() { CarToSpawn = O_Kart; }
void GameManager::OrderQuad() { CarToSpawn = O_Quad; }
void GameManager::OrderSkate() { CarToSpawn = O_Skate; }
void GameManager::OrderMuscleCar() { CarToSpawn = O_MuscleCar; }
void GameManager::OrderDelorean() { CarToSpawn = O_Delorean; }

void GameManager::SpawnOrderedCar() {}

}  // namespace game::world
