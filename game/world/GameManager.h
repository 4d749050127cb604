#pragma once
// The world director of the city scene: the place other components reach the
// player and the weapon handler through, the wanted level (0..5, two police
// per step), cash drops, scaring people around a shot, the pause blur, the
// front / rear car views, the hidden player kept at the driven car, and the
// live grenades with their explosions. One per city scene; its state (and
// its scheduled calls) start fresh with every load.
// Hooks: OnCreate (Instance, finds the player tagged "Player" and the Shooter
// on the main camera), OnFirstFrame (hospital bill, loading screen off),
// OnFrame (car follow). Execution order 100: its first frame runs after the
// inventory has loaded the saved balance, so the bill is taken from it.
// Sources: GameManager.cpp (life cycle, player registry, wanted level, cash
// drops, scaring people, the blur, the car views and follow),
// GameManagerCars.cpp (walking to driving and back, the cars ordered from
// the phone), GameManagerGrenades.cpp (live grenades and their explosions).
#include "game/world/CarOrder.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"

#include <cstdint>
#include <vector>

namespace platform::core {
class GameObject;
class Template;
class Transform;
}  // namespace platform::core
namespace game::player {
class PlayerController;
class Shooter;
}  // namespace game::player
namespace game::vehicles {
class CameraControl;
class MobileInputGet;
}  // namespace game::vehicles

namespace game::world {

class GameManager : public platform::core::Component {
 public:
  static constexpr int kExecutionOrder = 100;
  static constexpr int kMaxWantedLevel = 5;
  static constexpr float kScareRadius = 10.0f;
  static constexpr float kRunMusicCooldown = 5.0f;
  static constexpr float kCashLifetime = 40.0f;

  static void Describe(platform::core::TypeBuilder<GameManager>& t);
  static GameManager* Instance() { return instance_.get(); }

  const platform::core::Template* grenade = nullptr;
  const platform::core::Template* cash = nullptr;
  const platform::core::Template* cullerCube = nullptr;
  int grenadeForce = 500;
  int grenadeRadius = 10;
  platform::core::Ref<player::PlayerController> player;
  platform::core::Ref<player::Shooter> shooter;
  std::vector<platform::core::Ref<platform::core::Transform>> activeGrenades;
  platform::core::Ref<vehicles::MobileInputGet> carToDrive;
  platform::core::Ref<vehicles::CameraControl> carCam;
  bool InTheCar = false;
  const platform::core::Template* O_driftCar = nullptr;
  const platform::core::Template* O_Lambo = nullptr;
  const platform::core::Template* O_Rampy = nullptr;
  const platform::core::Template* O_Buggati = nullptr;
  const platform::core::Template* O_Kart = nullptr;
  const platform::core::Template* O_Quad = nullptr;
  const platform::core::Template* O_Skate = nullptr;
  const platform::core::Template* O_MuscleCar = nullptr;
  const platform::core::Template* O_Delorean = nullptr;
  CarOrder currentOrder;
  platform::core::Ref<platform::core::GameObject> carFrontCam;
  platform::core::Ref<platform::core::GameObject> carBackCam;
  uint32_t scareMask = 0xFFFFFFFFu;
  // What a player leaving a car may stand on (the ray down from beside the
  // door); the scene narrows it to its ground.
  uint32_t exitGroundLayers = platform::physics::LayerMask::kDefaultRaycastLayers;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // ---- wanted level, cash, people ----
  void WantedLevelUp();
  void WantedLevelDown();
  void SpawnCash(const platform::Vec3& pos);
  float DistanceFromPlayer(const platform::Vec3& pos) const;
  void ScarePeople(const platform::Vec3& pos, bool runMusic);
  void AllowRunMusic();
  void BlurCams(bool blur);
  // Dims and blurs what the enabled cameras draw by `amount` (0..1; 0 puts
  // every camera blurred so far back to sharp). The pause uses 1 through
  // BlurCams, the player's death a lighter kDeathBlur.
  void BlurViews(float amount);
  static constexpr float kDeathBlur = 0.6f;
  void Lookback(bool back);

  // ---- entering, leaving and ordering cars ----
  void EnterOrExitCar();
  void EnterCar();
  void ExitCar();
  void OrderDrifty();
  void OrderLambo();
  void OrderRampy();
  void OrderBuggati();
  void OrderKart();
  void OrderQuad();
  void OrderSkate();
  void OrderMuscleCar();
  void OrderDelorean();
  // Scheduled by name ("SpawnOrderedCar"): the ordered car 8 m up, 7 m from
  // the player on the first open side of ahead, right, left, behind.
  void SpawnOrderedCar();

  // ---- grenades ----
  void SpawnGrenade(const platform::core::Transform& fakeNade, const platform::Vec3& force, float explodeDelay);
  void ExplodeOldestGrenade();

  int wantedLevelNow() const { return wantedLevel; }
  bool canPlayRunMusicNow() const { return CanPlayRunMusic; }

 private:
  static platform::core::Ref<GameManager> instance_;

  int wantedLevel = 0;
  const platform::core::Template* CarToSpawn = nullptr;
  bool CanPlayRunMusic = true;
  std::vector<platform::core::Ref<platform::render::Camera>> blurredCameras_;
};

}  // namespace game::world
