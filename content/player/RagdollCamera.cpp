/*
 * Moves the camera behind its target each frame along its own facing, flattened to level.
 */
#include "content/player/RagdollCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content::player {

void RagdollCamera::OnAfterFrame() {
  auto* body = target.get();
  if (!body) return;
  platform::Vec3 flat = transform().forward();
  flat.y = 0.0f;
  const float len = glm::length(flat);
  // A vertical view flattens to nothing; +Z avoids dividing by zero.
  flat = len > 1e-4f ? flat / len : platform::Vec3(0, 0, 1);
  transform().SetPosition(body->position() - flat * distance + platform::Vec3(0, height, 0));
}

}  // namespace content::player
