#pragma once
// Game time and the city's effects: slow motion (time scale, physics step,
// look sensitivity, the mixer's "MyPitch", the HUD highlight; Tab toggles
// it), the short slow moment after a kill, the reusable hit, blood and
// explosion effects (a second explosion while one plays gets a temporary
// copy), the skid smoke on rear wheels, the turning sun, the spinners, the
// helicopter that crosses the sky now and then, and clothing textures.
// Hooks: OnCreate (Instance, the Look on the main camera, installs the
// skid-smoke step, which reaches the live manager through Instance), OnFirstFrame (execution order 50: after the Look
// has applied the player's sensitivity, which it captures as the normal-speed value; the helicopter's first flight, the
// house light), OnFrame. Expects its effect systems, sun, spinners and helicopter from the scene; each one missing is
// skipped.
#include "game/world/Spinner.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace platform::audio {
class AudioMixer;
}
namespace platform::core {
class GameObject;
class Template;
class Transform;
}  // namespace platform::core
namespace platform::render {
class ParticleSystem;
}
namespace platform::vehicle {
class TireMarks;
}
namespace game::player {
class Look;
}

namespace game::world {

class FxManager : public platform::core::Component {
 public:
  static constexpr int kExecutionOrder = 50;
  static constexpr float kNormalFixedStep = 0.02f;
  static constexpr float kSlowPitch = 0.7f;
  static constexpr float kHelicopterSpeed = 25.0f;
  static constexpr float kExplosionCopyLifetime = 5.0f;

  static void Describe(platform::core::TypeBuilder<FxManager>& t);
  static FxManager* Instance() { return instance_.get(); }

  std::shared_ptr<platform::audio::AudioMixer> myMixer;
  platform::core::Ref<platform::render::ParticleSystem> hitPs;
  platform::core::Ref<platform::render::ParticleSystem> bloodPs;
  platform::core::Ref<platform::render::ParticleSystem> explosionPs;
  const platform::core::Template* skidPs = nullptr;
  std::vector<platform::core::ImagePtr> clotheTextures;
  platform::core::Ref<platform::core::Transform> target;
  platform::core::Ref<platform::core::Transform> light;
  float daySpeed = 10.0f;
  float scale = 0.5f;
  std::vector<Spinner> spinners;
  platform::core::Ref<platform::core::Transform> helicopter;
  platform::core::Ref<platform::core::GameObject> houseLight;
  bool IsSlowMo = false;
  platform::core::Ref<player::Look> look;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // ---- time ----
  // Slows time by `scale_` on top of the current speed (time scale, physics
  // step, look sensitivity), lowers the pitch and lights the button. While
  // time stands still (pause, map) the slower speed is what time resumes at.
  void SLowMo(float scale_);
  void NormalMo();
  // The toggle of the button and of Tab; does nothing while time stands still.
  void SloMoButton();
  void SloMoShort(float scale_, float delay);

  // ---- effects ----
  void PlayHit(const platform::Vec3& pos, bool target_);
  void PlayBloodPs(const platform::Vec3& pos);
  void PlayExplposionPs(const platform::Vec3& pos);
  platform::core::ImagePtr GetRandomSuit();
  // The tire marks' first-frame step: rear wheels get the skid smoke.
  void AddSkidSmoke(platform::vehicle::TireMarks& marks);

  // ---- ambience ----
  void StartHelicopter();
  void StopHelicopter();
  void MoveHelicopter();
  void RotateSpinners();

  // Time runs again after a pause: at the slow-motion speed while slow
  // motion is on, else at 1. The physics step and the look are left as they
  // are (stopping time did not change them).
  void ResumeTime();
  // The time scale slow motion runs at (1 when it is off).
  float slowTimeScale() const { return IsSlowMo ? slowTimeScale_ : 1.0f; }

  float startSensitivityNow() const { return startSensitivity; }

 private:
  static platform::core::Ref<FxManager> instance_;
  float startSensitivity = 11.0f;
  float slowTimeScale_ = 1.0f;
};

}  // namespace game::world
