#pragma once
// A mouse-look camera kept for scenes that want one: the object turns with
// the smoothed pointer axes "Mouse X" / "Mouse Y" (pitch held to -50..30
// degrees), and its first child, the camera, slides to where the line from
// the object to it meets layers 0 or 3, returning to its start once the view
// is clear. Hooks: OnFirstFrame, OnFrame, OnPhysicsStep. Expects the camera
// as the object's first child; without a child it only turns.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace platform::core {
class Transform;
}

namespace game::vehicles {

// How the pointer is held while the camera looks (scene data only).
enum class CursorLockMode { None, Locked, Confined };

class CarCam : public platform::core::Component {
 public:
  // Layers 0 and 3 block the view.
  static constexpr uint32_t kViewBlockMask = 9u;

  static void Describe(platform::core::TypeBuilder<CarCam>& t) { t.Name("CarCam"); }

  platform::core::Ref<platform::core::Transform> cam;

 private:
  platform::Vec3 camStartPos{0.0f};
  platform::Vec3 camTarPos{0.0f};
  bool viewBlocked = false;

 public:
  CursorLockMode wantedMode = CursorLockMode::Locked;

 private:
  platform::Vec2 mouseLook{0.0f};
  platform::Vec2 smoothV{0.0f};

 public:
  float sensitivity = 5.0f;
  float smoothing = 2.0f;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  bool blocked() const { return viewBlocked; }
  platform::Vec2 look() const { return mouseLook; }
};

}  // namespace game::vehicles
