#pragma once
// Scene wiring of the city: once every object of the scene exists (its
// creation step), gives the main camera the city's draw-distance table
// unless the camera already has one. Hooks: OnCreate. Expects a camera
// tagged "MainCamera" (else the first camera) in the scene; none: a log line.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace content::world {

class DrawDistanceHookup : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<DrawDistanceHookup>& t) { t.Name("DrawDistanceHookup"); }
  void OnCreate() override;
};

}  // namespace content::world
