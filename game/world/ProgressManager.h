#pragma once
// What outlives a scene: the death count of this app run and the current
// display and control settings. Charges the hospital bill when the city
// starts after a death, and asks the loader for the menu and city scenes.
// Lives on the boot object. Hooks: OnCreate (Instance), OnFirstFrame (maxRes).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game::world {

class ProgressManager : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<ProgressManager>& t);
  static ProgressManager* Instance() { return instance_.get(); }

  int deaths = 0;
  float drawDistanceMultiplyer = 1.0f;
  float sensitivity = 11.0f;
  int qualityLevel = 0;
  bool ShowFps = false;
  platform::Vec2 maxRes{0.0f};
  bool shadowStatus = true;

  void OnCreate() override;
  void OnFirstFrame() override;

  void InitScene();
  void DeductHospitalBills();
  void Restart();
  void LoadGameScene();
  void LoadMenuScene();
  void SetQuality(int id, float drawDist);

 private:
  static platform::core::Ref<ProgressManager> instance_;
};

}  // namespace game::world
