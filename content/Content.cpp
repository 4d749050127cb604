#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"

namespace content {

void RegisterContent(platform::core::Engine& engine) {
  engine.RegisterScene(0, "Boot", [] { BuildBootScene(); });
  engine.RegisterScene(2, "Menu", [] { BuildMenuScene(); });
  engine.RegisterScene(3, "City", [] { BuildCityScene(); });
}

}  // namespace content
