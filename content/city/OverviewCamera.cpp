/*
 * Moves its object round a circle by elapsed time, but only while the Camera beside it is enabled,
 * which OnFirstFrame arranges when allCameras() is empty.
 */
#include "content/city/OverviewCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace content::city {

void OverviewCamera::Describe(platform::core::TypeBuilder<OverviewCamera>& t) {
  t.Name("OverviewCamera");
}

void OverviewCamera::Place() {
  float a = angle * platform::kDegToRad;
  // Angle 0 lies at -z of the center and 90 at +x. The position is set first because LookAt aims
  // from it.
  transform().SetPosition(center + platform::Vec3(std::sin(a) * radius, height, -std::cos(a) * radius));
  transform().LookAt(center);
}

void OverviewCamera::OnFirstFrame() {
  auto* cam = GetComponent<platform::render::Camera>();
  if (!cam || cam->enabled()) return;
  if (!platform::render::Camera::allCameras().empty()) return;
  platform::core::Log::Line("No camera in the city: showing the overview camera");
  cam->SetEnabled(true);
  if (orbit) Place();
}

void OverviewCamera::OnFrame() {
  auto* cam = GetComponent<platform::render::Camera>();
  if (!orbit || !cam || !cam->enabled()) return;
  // Wrapping at a full turn keeps the float small: 359.9 + 0.2 becomes 0.1.
  angle = std::fmod(angle + degreesPerSecond * platform::core::Engine::Current().time().deltaTime, 360.0f);
  Place();
}

}  // namespace content::city
