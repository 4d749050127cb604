/*
 * Looks up the camera control once, on the first frame, and hands it both axis values together in
 * each physics step; a control added later is not picked up.
 */
#include "game/vehicles/BasicCameraInput.h"

#include "game/vehicles/CameraControl.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace game::vehicles {

void BasicCameraInput::OnFirstFrame() {
  cam = platform::core::RefTo(GetComponent<CameraControl>());
}

void BasicCameraInput::OnPhysicsStep() {
  auto* c = cam.get();
  if (!c || xInputAxis.empty() || yInputAxis.empty()) return;
  c->SetInput(platform::input::Input::GetAxis(xInputAxis), platform::input::Input::GetAxis(yInputAxis));
}

}  // namespace game::vehicles
