/*
 * Holds the city scene's shared state and the reactions that depend on it. OnCreate publishes the
 * instance and looks up the player and the shooter, which later methods read through references
 * that may be empty. InTheCar steers two paths: OnFrame then copies the car's pose to the player,
 * and BlurCams turns to the main camera's animator instead of the player's own blur. ScarePeople
 * closes the gate for the run music and schedules AllowRunMusic by name to open it again.
 */
#include "game/world/GameManager.h"

#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/AudioManager.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace game::world {

using namespace platform::core;
using platform::Vec3;

Ref<GameManager> GameManager::instance_;

void GameManager::Describe(TypeBuilder<GameManager>& t) {
  t.Name("GameManager");
  t.ExecutionOrder(kExecutionOrder);
  t.Method("AllowRunMusic", &GameManager::AllowRunMusic);
  t.Method("ExplodeOldestGrenade", &GameManager::ExplodeOldestGrenade);
  t.Method("SpawnOrderedCar", &GameManager::SpawnOrderedCar);
}

void GameManager::OnCreate() {
  instance_ = RefTo(this);
  Engine& engine = Engine::Current();
  if (GameObject* body = engine.FindWithTag("Player")) player = RefTo(body->GetComponent<player::PlayerController>());
  if (!player) Log::Line("GameManager: no object tagged \"Player\" with a PlayerController");
  if (GameObject* eye = engine.FindWithTag(platform::render::kMainCameraTag))
    shooter = RefTo(eye->GetComponent<player::Shooter>());
  if (!shooter) shooter = RefTo(engine.FindObjectOfType<player::Shooter>());
}

void GameManager::OnFirstFrame() {
  if (auto* progress = ProgressManager::Instance()) progress->InitScene();
  if (auto* loader = Loader::Instance()) loader->IsLoading = false;
}

// The player's object is not attached to the car, so its pose is copied each frame;
// DistanceFromPlayer and other readers of the player's position thereby get the car's place during
// a drive.
void GameManager::OnFrame() {
  if (!InTheCar) return;
  auto* car = carToDrive.get();
  auto* body = player.get();
  if (!car || !body) return;
  body->transform().SetPositionAndRotation(car->transform().position(), car->transform().rotation());
}

void GameManager::WantedLevelUp() {
  // Returning at the cap also skips the police: the step from 4 to 5 still spawns them, a further
  // call at 5 does nothing.
  if (wantedLevel >= kMaxWantedLevel) return;
  wantedLevel += 1;
  if (auto* ui = ui::UIManager::Instance()) ui->UpdateWantedText(wantedLevel);
  if (auto* ai = population::AIManager::Instance()) ai->SpawnPoPos(2);
}

void GameManager::WantedLevelDown() {
  wantedLevel -= 1;
  if (auto* ui = ui::UIManager::Instance()) ui->UpdateWantedText(wantedLevel);
}

void GameManager::SpawnCash(const Vec3& pos) {
  GameObject* copy = Instantiate(cash, pos, platform::Quat(1, 0, 0, 0));
  if (!copy) {
    Log::Line("GameManager: no cash template; nothing dropped");
    return;
  }
  // Drawn in this order: x, y, z.
  float x = Random::Range(-1.1f, 1.1f);
  float y = static_cast<float>(Random::Range(2, 4));
  float z = Random::Range(-1.1f, 1.1f);
  Vec3 launch(x, y, z);
  if (auto* body = copy->GetComponent<platform::physics::Rigidbody>()) {
    // One draw shapes both the throw and the spin, and its positive y sends the cash upwards:
    // (0.5, 3, -1) gives a velocity of (1, 6, -2) and a torque of (25, 150, -50).
    body->SetVelocity(launch * 2.0f);
    body->AddTorque(launch * 50.0f, platform::physics::ForceMode::Force);
  }
  Destroy(copy, kCashLifetime);
}

float GameManager::DistanceFromPlayer(const Vec3& pos) const {
  auto* body = player.get();
  // With no player the distance is 0, so a caller testing for nearness will take the position as
  // near.
  if (!body) return 0.0f;
  return glm::length(body->transform().position() - pos);
}

void GameManager::ScarePeople(const Vec3& pos, bool runMusic) {
  int count = 0;
  for (auto* collider : platform::physics::Physics::OverlapSphere(pos, kScareRadius, scareMask)) {
    if (!collider->gameObject().CompareTag("PPL")) continue;
    auto* person = collider->GetComponent<population::ManAI>();
    if (!person) continue;
    // Called for each person found, whether or not music is wanted; the result only decides if
    // they count towards starting it.
    bool wasRunning = person->GetScared();
    if (runMusic && !wasRunning) count += 1;
  }
  // One newly scared person is enough. The gate closes even when there is no audio manager, and
  // shots within the next 5 seconds still scare people but do not restart the music.
  if (count >= 1 && CanPlayRunMusic) {
    if (auto* audio = AudioManager::Instance()) audio->PlayMusic(audio->runMusic);
    CanPlayRunMusic = false;
    Invoke("AllowRunMusic", kRunMusicCooldown);
  }
}

void GameManager::AllowRunMusic() {
  CanPlayRunMusic = true;
}

void GameManager::BlurCams(bool blur) {
  // The camera blur applies on foot and in the car alike; only the effect that follows depends on
  // InTheCar.
  BlurViews(blur ? 1.0f : 0.0f);
  if (InTheCar) {
    auto* camera = platform::render::Camera::main();
    if (!camera) return;
    if (auto* anim = camera->GetComponent<platform::animation::Animator>()) anim->SetBool("ShowFx", blur);
    return;
  }
  if (auto* body = player.get()) body->BlurCam(blur);
}

void GameManager::BlurViews(float amount) {
  // Sharpens the recorded cameras rather than the enabled ones, since Lookback or a change of view
  // may have swapped them since the blur began. Cameras destroyed meanwhile are skipped.
  if (amount <= 0.0f) {
    for (auto& ref : blurredCameras_)
      if (auto* camera = ref.get()) camera->blur = 0.0f;
    blurredCameras_.clear();
    return;
  }
  for (auto* camera : platform::render::Camera::allCameras()) {
    camera->blur = amount;
    blurredCameras_.push_back(RefTo(camera));
  }
}

void GameManager::Lookback(bool back) {
  // Each view is switched on its own, so a missing one does not keep the other from changing.
  if (auto* front = carFrontCam.get()) front->SetActive(!back);
  if (auto* rear = carBackCam.get()) rear->SetActive(back);
}

}  // namespace game::world
