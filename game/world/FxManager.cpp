/*
 * Drives slow motion, reusable particle effects and moving scenery from one component. IsSlowMo
 * and the stored slow speed outlive a pause, which is how ResumeTime knows what speed to go back
 * to. Helicopter flights form a chain: the start schedules the stop, the stop schedules the next
 * start, and OnFrame moves the helicopter only while its object is active. The names passed to
 * Invoke must be registered in Describe.
 */
#include "game/world/FxManager.h"

#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/TireMarks.h"

namespace game::world {

using namespace platform::core;
using platform::Vec3;
using platform::render::ParticleSystem;

Ref<FxManager> FxManager::instance_;

void FxManager::Describe(TypeBuilder<FxManager>& t) {
  t.Name("FxManager");
  t.ExecutionOrder(kExecutionOrder);
  t.Method("NormalMo", &FxManager::NormalMo);
  t.Method("StartHelicopter", &FxManager::StartHelicopter);
  t.Method("StopHelicopter", &FxManager::StopHelicopter);
}

void FxManager::OnCreate() {
  instance_ = RefTo(this);
  Engine& engine = Engine::Current();
  if (GameObject* eye = engine.FindWithTag(platform::render::kMainCameraTag))
    look = RefTo(eye->GetComponent<player::Look>());
  // Without a Look on the main camera, one found elsewhere in the scene is used.
  if (!look) look = RefTo(engine.FindObjectOfType<player::Look>());
  platform::vehicle::TireMarks::onSkidSmoke = [](platform::vehicle::TireMarks& marks) {
    if (auto* fx = FxManager::Instance()) fx->AddSkidSmoke(marks);
  };
}

void FxManager::OnFirstFrame() {
  // The Look (order -50) has applied the player's setting by now.
  if (auto* l = look.get()) startSensitivity = l->sensitivity;
  Invoke("StartHelicopter", static_cast<float>(Random::Range(10, 60)));
  auto* progress = ProgressManager::Instance();
  if (progress && !progress->shadowStatus)
    if (auto* lamp = houseLight.get()) lamp->SetActive(false);
}

void FxManager::OnFrame() {
  if (auto* sun = light.get()) sun->Rotate(Vec3(0, 1, 0), daySpeed * Time::deltaTime(), Space::Self);
  if (platform::input::Input::GetKeyDown(platform::input::KeyCode::Tab)) SloMoButton();
  RotateSpinners();
  if (auto* heli = helicopter.get(); heli && heli->gameObject().activeSelf()) MoveHelicopter();
}

// ---- time ----

void FxManager::SLowMo(float scale_) {
  // Written as a negation so that NaN is turned away together with zero and negative factors.
  if (!(scale_ > 0.0f)) {
    Log::Line("FxManager: slow-motion factor must be above 0, got " + std::to_string(scale_));
    return;
  }
  // Time that stands still (pause, map) keeps standing; it resumes at the
  // slower speed.
  const bool frozen = Time::timeScale() == 0.0f;
  // Factors stack on the current speed: 0.5 while already running at 0.5 gives 0.25. During a
  // pause the time scale reads 0, and multiplying that would leave time stuck at 0 on resuming, so
  // the remembered speed is used instead.
  const float running = frozen ? slowTimeScale() : Time::timeScale();
  IsSlowMo = true;
  slowTimeScale_ = running * scale_;
  if (!frozen) Time::SetTimeScale(slowTimeScale_);
  // The step shrinks with the time scale, so the number of physics steps per real second holds:
  // 0.02 at speed 1 and 0.01 at speed 0.5 both give 50.
  Time::SetFixedDeltaTime(Time::fixedDeltaTime() * scale_);
  // A factor of 0.5 leaves the sensitivity as it is (0.5 / 0.5 = 1), while 0.25 doubles it.
  if (auto* l = look.get()) l->sensitivity = l->sensitivity * 0.5f / scale_;
  if (myMixer) myMixer->SetFloat(platform::audio::AudioMixer::kGamePitch, kSlowPitch);
  if (auto* ui = ui::UIManager::Instance()) ui->HighlightSlowMo(true);
}

// Sets fixed values instead of dividing the factors back out, so one call ends any number of
// stacked slowdowns.
void FxManager::NormalMo() {
  IsSlowMo = false;
  slowTimeScale_ = 1.0f;
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(kNormalFixedStep);
  if (auto* l = look.get()) l->sensitivity = startSensitivity;
  if (myMixer) myMixer->SetFloat(platform::audio::AudioMixer::kGamePitch, 1.0f);
  if (auto* ui = ui::UIManager::Instance()) ui->HighlightSlowMo(false);
}

void FxManager::SloMoButton() {
  if (Time::timeScale() == 0.0f) return;  // paused or on the map: the toggle waits
  if (IsSlowMo)
    NormalMo();
  else
    SLowMo(scale);
}

void FxManager::ResumeTime() {
  Time::SetTimeScale(slowTimeScale());
}

void FxManager::SloMoShort(float scale_, float delay) {
  if (IsSlowMo) return;
  SLowMo(scale_);
  // SLowMo refuses a factor that is not above 0 and leaves the flag off; no return to normal is
  // scheduled then.
  if (IsSlowMo) Invoke("NormalMo", delay);
}

// ---- effects ----

void FxManager::PlayHit(const Vec3& pos, bool target_) {
  if (auto* ps = hitPs.get()) {
    ps->transform().SetPosition(pos);
    ps->Play();
  }
  if (!target_) return;
  // The marker takes the player's rotation, so it is turned the way the player is; without a
  // player it moves but keeps its old rotation.
  if (auto* marker = target.get()) {
    marker->SetPosition(pos);
    if (GameObject* body = Engine::Current().FindWithTag("Player")) marker->SetRotation(body->transform().rotation());
  }
}

void FxManager::PlayBloodPs(const Vec3& pos) {
  if (auto* ps = bloodPs.get()) {
    ps->transform().SetPosition(pos);
    ps->Play();
  }
}

void FxManager::PlayExplposionPs(const Vec3& pos) {
  auto* ps = explosionPs.get();
  if (!ps) return;
  if (ps->isPlaying()) {
    GameObject* copy = Engine::Current().Instantiate(ps->gameObject(), pos, platform::Quat(1, 0, 0, 0));
    if (copy) {
      if (auto* copyPs = copy->GetComponentInChildren<ParticleSystem>()) copyPs->Play();
      Destroy(copy, kExplosionCopyLifetime);
      return;
    }
    // Not built from a template: the one system restarts at the new place.
  }
  ps->transform().SetPosition(pos);
  ps->Play();
}

ImagePtr FxManager::GetRandomSuit() {
  if (clotheTextures.empty()) return nullptr;
  return clotheTextures[static_cast<size_t>(Random::Range(0, static_cast<int>(clotheTextures.size())))];
}

void FxManager::AddSkidSmoke(platform::vehicle::TireMarks& marks) {
  Transform* suspension = marks.transform().parent();
  // The parent's local position tells which wheel this is: z of 0 or more counts as front and
  // leaves the marks with the particles they had.
  if (!skidPs || !suspension || suspension->localPosition().z >= 0.0f) return;
  GameObject* smoke = Instantiate(skidPs, &marks.transform());
  if (!smoke) return;
  smoke->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
  // The side decides the turn: x above 0 gives 90 degrees, anything else, 0 included, gives -90.
  float yaw = suspension->localPosition().x > 0.0f ? 90.0f : -90.0f;
  smoke->transform().SetLocalEulerAngles(Vec3(0.0f, yaw, 0.0f));
  // Replaces the list instead of adding to it; a copy without a particle system leaves it empty.
  marks.debrisParticles.clear();
  if (auto* ps = smoke->GetComponentInChildren<ParticleSystem>(true)) marks.debrisParticles.push_back(RefTo(ps));
}

// ---- ambience ----

void FxManager::StartHelicopter() {
  auto* heli = helicopter.get();
  // Returning before the Invoke ends the chain, so without a helicopter no further flight is
  // scheduled.
  if (!heli) return;
  // Only x and z of the point are used, so the start lies at most 100 from the world's centre
  // line, at a height drawn separately.
  Vec3 p = Random::OnUnitSphere() * 100.0f;
  int h = Random::Range(35, 60);
  heli->SetPosition(Vec3(p.x, static_cast<float>(h), p.z));
  // Without a player the flight heads for the world origin.
  Vec3 aim(0.0f);
  if (auto* gm = GameManager::Instance())
    if (auto* body = gm->player.get()) aim = body->transform().position();
  heli->LookAt(aim);
  Vec3 euler = heli->eulerAngles();
  // Looking at a player far below pitches the nose down, and movement follows the forward axis;
  // clearing the pitch keeps the flight level.
  heli->SetEulerAngles(Vec3(0.0f, euler.y, euler.z));
  heli->gameObject().SetActive(true);
  Invoke("StopHelicopter", 60.0f);
}

void FxManager::StopHelicopter() {
  if (auto* heli = helicopter.get()) heli->gameObject().SetActive(false);
  Invoke("StartHelicopter", static_cast<float>(Random::Range(30, 120)));
}

void FxManager::MoveHelicopter() {
  auto* heli = helicopter.get();
  if (!heli) return;
  heli->Translate(heli->forward() * (kHelicopterSpeed * Time::deltaTime()), Space::World);
}

void FxManager::RotateSpinners() {
  float dt = Time::deltaTime();
  // The axis is not normalised, so its length multiplies the speed: (0, 2, 0) turns twice as fast
  // as (0, 1, 0).
  for (auto& s : spinners)
    if (auto* obj = s.obj.get()) obj->Rotate(s.axis * (s.speed * dt), Space::Self);
}

}  // namespace game::world
