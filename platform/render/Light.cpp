/*
 * Keeps a light registered with the render system while enabled; the destructor also unregisters,
 * skipping lights that never had a system.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace platform::render {

Light::~Light() {
  if (system_) system_->Unregister(this);
}

void Light::OnEnable() {
  system_ = &core::Engine::Current().System<RenderSystem>();
  system_->Register(this);
}

void Light::OnDisable() {
  if (system_) system_->Unregister(this);
}

}  // namespace platform::render
