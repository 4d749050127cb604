#pragma once
// The nine cars the phone can order, drawn from primitives, each a drivable
// vehicle: MobileInputGet (switched off) and VehicleBody on the root with a
// rigid body, a drive assist and a drift monitor; an EngineMotor below the
// root (the sporty ones can boost); four wheels tagged "Wheel"; a "Car"
// body collider and a "CDoor" trigger on the left, both children of the
// root; a hidden driver figure. Their `id`s are 1..9, in the order of
// OrderCar, which is also the garage's list.
#include <vector>

#include "platform/core/Math.h"

namespace platform::core {
class Engine;
class Template;
}  // namespace platform::core
namespace game::world {
class GameManager;
}

namespace content::cars {

enum class OrderCar { Drift = 1, Sports, RampTruck, Hyper, Kart, Quad, Skateboard, Muscle, TimeCoupe };
inline constexpr int kOrderCarCount = 9;

// Registers the templates once per engine (later calls find them).
void RegisterOrderCarTemplates(platform::core::Engine& engine);
// The template of one order car (registering them if needed).
const platform::core::Template* OrderCarTemplate(OrderCar car);
// The template name of one order car.
const char* OrderCarTemplateName(OrderCar car);
// The body colour of one order car (the phone's picture is tinted with it).
platform::Vec4 OrderCarPaint(OrderCar car);
// Hands the nine templates to the world director's order fields (by the
// table in OrderCatalog.h).
void HandOrderTemplates(game::world::GameManager& gm);

}  // namespace content::cars
