/*
 * Moves its object straight from two input axes; the turn is applied before the translation, both
 * in the object's own space, so a frame's movement already follows that frame's new heading.
 */
#include "game/vehicles/CamMove.h"

#include "platform//core/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace game::vehicles {

void CamMove::OnFrame() {
  using platform::input::Input;
  const float step = platform::core::Time::fixedDeltaTime();
  platform::core::Transform& t = transform();
  t.Rotate(platform::Vec3(0, 1, 0), step * kTurnDegrees * Input::GetAxis("Horizontal"), platform::core::Space::Self);
  t.Translate(platform::Vec3(0, 0, step * kMoveMetres * Input::GetAxis("Vertical")), platform::core::Space::Self);
}

}  // namespace game::vehicles
