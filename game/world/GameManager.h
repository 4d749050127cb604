#pragma once
// The world director of the city scene: the place other components reach the
// player through, the wanted level, cash drops, scaring people, grenades and
// vehicles. One per city scene; its state starts fresh with every load.
// Hooks: OnCreate (Instance), OnFirstFrame (hospital bill, loading screen off).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace game::world {

class GameManager : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<GameManager>& t);
  static GameManager* Instance() { return instance_.get(); }

  bool InTheCar = false;

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  static platform::core::Ref<GameManager> instance_;
};

}  // namespace game::world
