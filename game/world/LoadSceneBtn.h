#pragma once
// A plain button that loads a scene by name at once, without the loading
// screen. Expects a Button on its object. Hooks: OnFirstFrame.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::world {

class LoadSceneBtn : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<LoadSceneBtn>& t) { t.Name("LoadSceneBtn"); }

  std::string loadScene;

  void OnFirstFrame() override;
};

}  // namespace game::world
