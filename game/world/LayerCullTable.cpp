/*
 * Runs a repeating pass that first repairs the distance table and then pushes it to the camera.
 * The order matters: the repair guarantees the entry count that the push indexes without checking,
 * and settles the multiplier it uses. Loading a quality record changes only the table and the
 * default, so the new values reach the camera with the next pass.
 */
#include "game/world/LayerCullTable.h"

#include "game/world/ProgressManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <array>

namespace game::world {

using namespace platform::core;

void LayerCullTable::OnCreate() {
  myCamera = RefTo(GetComponent<platform::render::Camera>());
  if (!myCamera) Log::Line("LayerCullTable: no camera on " + gameObject().name());
}

void LayerCullTable::OnEnable() {
  // Before the first frame nothing is started here, or OnFirstFrame would add a second routine
  // beside this one.
  if (passesStarted_) StartRoutine(AssignRoutine());
}

void LayerCullTable::OnFirstFrame() {
  passesStarted_ = true;
  StartRoutine(AssignRoutine());  // its first pass runs now
  // Loaded after the first pass, which has by then stored the old default. With layers and default
  // at 100 and a record of 200, the next pass finds the layers equal to the old 100 and moves them
  // to 200; loaded earlier, they would stay at 100.
  SetMyDistances();
}

Routine LayerCullTable::AssignRoutine() {
  while (true) {
    Validate();
    AssignToCamera();
    co_await WaitSeconds(kPassPeriod);
  }
}

void LayerCullTable::SetMyDistances() {
  auto* progress = ProgressManager::Instance();
  if (!progress) return;
  const CustomCulling* record = nullptr;
  switch (progress->qualityLevel) {
    case 1:
      record = &low;
      break;
    case 2:
      record = &medium;
      break;
    case 3:
      record = &high;
      break;
    default:
      return;
  }
  EnsureLayerCount();
  defaultCullDistance = static_cast<float>(record->all);
  layerCullInfos[kLowestLayer].cullDistance = static_cast<float>(record->lowest);
  layerCullInfos[kMediumLayer].cullDistance = static_cast<float>(record->medium);
  layerCullInfos[kHighLayer].cullDistance = static_cast<float>(record->high);
}

void LayerCullTable::EnsureLayerCount() {
  if (static_cast<int>(layerCullInfos.size()) == kLayerCount) return;
  Log::Line("LayerCullTable: the table holds " + std::to_string(layerCullInfos.size()) + " entries, not " +
            std::to_string(kLayerCount) + "; brought to " + std::to_string(kLayerCount));
  layerCullInfos.resize(kLayerCount);
}

void LayerCullTable::Validate() {
  auto* camera = myCamera.get();
  if (!camera) return;
  EnsureLayerCount();
  const float n = camera->nearClipPlane;
  const float floor = n + kNearMargin;
  if (defaultCullDistance < n) defaultCullDistance = floor;
  for (auto& info : layerCullInfos)
    if (info.cullDistance < n) info.cullDistance = floor;
  float m = layerCullInfos[0].cullDistance;
  for (auto& info : layerCullInfos) m = std::min(m, info.cullDistance);
  // Raises the shared multiplier until the smallest entry reaches the floor: with floor 0.31,
  // smallest entry 10 and multiplier 0.01, 0.1 is too near, so it becomes 0.031. This scales the
  // other layers too.
  if (m > 0.0f && m * distanceMultiplier < floor) distanceMultiplier = floor / m;
  // Following is decided by exact equality, so a layer set by hand to the old default follows as
  // well.
  for (auto& info : layerCullInfos)
    if (info.cullDistance == oldDefaultCullDistance) info.cullDistance = defaultCullDistance;
  float farthest = layerCullInfos[0].cullDistance;
  for (auto& info : layerCullInfos) farthest = std::max(farthest, info.cullDistance);
  camera->farClipPlane = farthest * distanceMultiplier;
  // Stored last, since the loop above still needs the previous value.
  oldDefaultCullDistance = defaultCullDistance;
}

void LayerCullTable::AssignToCamera() {
  auto* camera = myCamera.get();
  if (!camera) return;
  std::array<float, kLayerCount> distances{};
  for (size_t i = 0; i < distances.size(); ++i) distances[i] = layerCullInfos[i].cullDistance * distanceMultiplier;
  camera->SetLayerCullDistances(distances);
}

}  // namespace game::world
