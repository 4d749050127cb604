// UIManager: the full map (it freezes time while open), its zoom and
// recentre, and the minimap that follows the player every frame.
#include "game/ads/ADManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace game::ui {

using platform::Vec2;
using platform::Vec3;
using platform::core::Time;

// Writes the outputs only on success; callers that ignore the result rely on having set them to 0
// first.
bool UIManager::PlayerPose(float& x, float& z, float& yaw) const {
  auto* gm = world::GameManager::Instance();
  auto* body = gm ? gm->player.get() : nullptr;
  if (!body) return false;
  const auto& t = body->transform();
  const Vec3 p = t.position();
  x = p.x;
  z = p.z;
  yaw = t.eulerAngles().y;
  return true;
}

void UIManager::ResetMapView(float x, float z) {
  if (auto* picture = mapImage.get()) {
    picture->transform().SetLocalScale(Vec3(kMapZoom));
    // The picture moves against the player, which brings the player's spot to the centre: x = 100
    // gives -340. World z becomes the picture's y.
    picture->anchoredPosition = Vec2(-kMapPictureFactor * x, -kMapPictureFactor * z);
  }
  // Keeps the slider in step with the picture, so the next drag starts from the zoom on show.
  if (auto* slider = mapZSlider.get()) slider->SetValue(kMapZoom);
}

void UIManager::OpenMap(bool open) {
  ads::ADManager::ShowAD(ads::MapAD);
  if (auto* panel = Map.get()) panel->SetActive(open);
  if (!open) {
    RunTimeAgain();  // slow motion, if it was on, goes on as it was
    return;
  }
  float x = 0.0f, z = 0.0f, yaw = 0.0f;
  // Without a player the pose stays 0 and the map opens centred on the world origin.
  PlayerPose(x, z, yaw);
  ResetMapView(x, z);
  if (auto* marker = mapPlayerPos.get()) {
    marker->anchoredPosition = Vec2(kMapMarkerFactor * x, kMapMarkerFactor * z);
    // Here the map keeps its direction and the marker turns by -yaw; UpdateMiniMap turns its frame
    // by +yaw instead.
    marker->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -yaw));
  }
  // EscapePressed tells an open map from the pause menu by this stopped time together with the
  // active panel.
  Time::SetTimeScale(0.0f);
}

void UIManager::OnMapZoomed() {
  auto* slider = mapZSlider.get();
  auto* picture = mapImage.get();
  if (!slider || !picture) return;
  picture->transform().SetLocalScale(Vec3(slider->value()));
}

void UIManager::LocatePlayerOnMap() {
  float x = 0.0f, z = 0.0f, yaw = 0.0f;
  PlayerPose(x, z, yaw);
  ResetMapView(x, z);
}

void UIManager::UpdateMiniMap() {
  float x = 0.0f, z = 0.0f, yaw = 0.0f;
  // Without a player the minimap stays where it was, unlike the full map.
  if (!PlayerPose(x, z, yaw)) return;
  if (auto* picture = miniMap.get()) picture->anchoredPosition = Vec2(-kMiniMapFactor * x, -kMiniMapFactor * z);
  if (auto* frame = miniMapRotAnchor.get()) frame->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, yaw));
}

}  // namespace game::ui
