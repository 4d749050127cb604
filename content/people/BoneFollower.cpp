/*
 * Copies the bone's world pose after each frame, or restores the local pose saved at creation
 * while the bone's object is inactive.
 */
#include "content/people/BoneFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content::people {

void BoneFollower::OnCreate() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
}

void BoneFollower::OnAfterFrame() {
  auto* b = bone.get();
  if (!b) return;
  if (!b->gameObject().activeInHierarchy()) {
    // The rest pose is written once per hiding; the flag starts true because the object is created
    // in that pose.
    if (atRest_) return;
    transform().SetLocalPosition(restPosition_);
    transform().SetLocalRotation(restRotation_);
    atRest_ = true;
    return;
  }
  transform().SetPositionAndRotation(b->position(), b->rotation());
  atRest_ = false;
}

}  // namespace content::people
