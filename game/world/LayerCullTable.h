#pragma once
// How far the camera on this object draws each of the 32 render layers.
// Once a second it validates its table against the near clip plane, lets
// the layers that followed the old default follow the new one, sets the far
// clip plane to the farthest layer and hands the camera one cull distance
// per layer (entry times `distanceMultiplier`). On its first frame it runs
// that pass at once, then loads the record of the player's quality choice
// (`low`, `medium`, `high` for 1, 2, 3; anything else changes nothing).
// Hooks: OnCreate (the camera on its object), OnFirstFrame (starts the
// routine), OnEnable (restarts it when the camera object comes back: the
// engine stops routines of inactive objects, and the passes must go on for
// as long as the camera lives). A table that is not 32 entries long is brought to 32 (extra
// entries dropped, missing ones added at 0) with a log line.
#include "game/world/CustomCulling.h"
#include "game/world/LayerCullInfo.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <vector>

namespace platform::render {
class Camera;
}

namespace game::world {

class LayerCullTable : public platform::core::Component {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kLowestLayer = 14;
  static constexpr int kMediumLayer = 15;
  static constexpr int kHighLayer = 16;
  static constexpr float kNearMargin = 0.01f;
  static constexpr float kPassPeriod = 1.0f;

  static void Describe(platform::core::TypeBuilder<LayerCullTable>& t) { t.Name("LayerCullTable"); }

  LayerCullTable() : layerCullInfos(kLayerCount) {}

  float defaultCullDistance = 0.0f;
  float distanceMultiplier = 1.0f;
  std::vector<LayerCullInfo> layerCullInfos;
  CustomCulling low, medium, high;

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;

  // Loads the record of the current quality choice.
  void SetMyDistances();
  // One validation step (see the class comment); needs the camera.
  void Validate();
  // Hands the camera its 32 per-layer distances.
  void AssignToCamera();

  float oldDefaultCullDistanceNow() const { return oldDefaultCullDistance; }

 private:
  platform::core::Routine AssignRoutine();
  void EnsureLayerCount();

  float oldDefaultCullDistance = 0.0f;
  platform::core::Ref<platform::render::Camera> myCamera;
  bool passesStarted_ = false;
};

}  // namespace game::world
