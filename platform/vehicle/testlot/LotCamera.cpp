/*
 * Moves the camera a fraction of the remaining gap each frame but re-aims it fully from the new
 * place, so its distance lags while the car stays centred.
 */
#include "platform/vehicle/testlot/LotCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleBody.h"

namespace platform::vehicle {

void LotCamera::OnAfterFrame() {
  VehicleBody* v = target.get();
  if (!v) return;
  core::Transform& car = v->transform();
  Vec3 heading = v->orientationFrame().up();
  heading.y = 0.0f;
  // If the axis points straight up, flattening leaves no length to normalize, so world +z stands
  // in.
  if (glm::length(heading) < 1e-3f) heading = Vec3(0, 0, 1);
  heading = glm::normalize(heading);
  Vec3 wanted = car.position() - heading * (distance + v->cameraDistanceAdjust) +
                Vec3(0.0f, height + v->cameraHeightAdjust, 0.0f);
  core::Transform& t = transform();
  t.SetPosition(Lerp(t.position(), wanted, follow * core::Time::deltaTime()));
  t.LookAt(car.position() + Vec3(0.0f, 0.8f, 0.0f));
}

}  // namespace platform::vehicle
