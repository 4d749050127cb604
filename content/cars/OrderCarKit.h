#pragma once
// The building blocks of the phone's cars: the design record each car is
// built from, the shared looks (one material per colour, shared by every
// copy) and the outlines that give each car its silhouette. Used by
// OrderCars.cpp only.
#include "content/cars/OrderCars.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

#include <string>

namespace platform::core {
class GameObject;
}

namespace content::cars::kit {

struct Design;
using Outline = void (*)(platform::core::GameObject& body, const Design& d);

struct Design {
  OrderCar car;
  const char* templateName;
  platform::Vec4 paint;
  platform::Vec4 trim;
  platform::Vec3 body;  // the "Car" collider box
  float mass;           // kg
  float trackHalf;      // wheels at x = +-trackHalf
  float axleZ;          // and z = +-axleZ
  float radius;         // tyre radius
  float accel;          // m/s^2 of drive force per kg in first gear
  float topSpeed;       // m/s
  bool boost;
  float grip;           // each wheel's VehicleWheel::grip
  platform::Vec3 seat;  // the driver's place, relative to the body's top centre
  bool standing;        // the rider stands (board) instead of sitting
  Outline outline;
};

platform::render::MaterialPtr Look(const std::string& name, const platform::Vec4& color);
// A box of `size` at `at` (local to `parent`), turned by `euler` degrees.
platform::core::GameObject& Piece(platform::core::GameObject& parent, const char* name, const platform::Vec3& at,
                                  const platform::Vec3& size, const platform::render::MaterialPtr& look,
                                  const platform::Vec3& euler = platform::Vec3(0.0f));
platform::render::MaterialPtr Paint(const Design& d);
platform::render::MaterialPtr Trim(const Design& d);
platform::render::MaterialPtr Glass();
platform::render::MaterialPtr Dark();
platform::render::MaterialPtr Chrome();

// The outlines, one per car, on the body object (its centre at the box's centre).
void DriftOutline(platform::core::GameObject& b, const Design& d);
void SportsOutline(platform::core::GameObject& b, const Design& d);
void RampTruckOutline(platform::core::GameObject& b, const Design& d);
void HyperOutline(platform::core::GameObject& b, const Design& d);
void KartOutline(platform::core::GameObject& b, const Design& d);
void QuadOutline(platform::core::GameObject& b, const Design& d);
void SkateboardOutline(platform::core::GameObject& b, const Design& d);
void MuscleOutline(platform::core::GameObject& b, const Design& d);
void TimeCoupeOutline(platform::core::GameObject& b, const Design& d);

}  // namespace content::cars::kit
