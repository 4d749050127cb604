/*
 * Finds the current engine's RenderSystem and returns its settings by reference, so edits change
 * later frames.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace platform::render {

RenderSettings& RenderSettings::Current() {
  return core::Engine::Current().System<RenderSystem>().settings();
}

}  // namespace platform::render
