#include "content/people/BoneFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content::people {

void BoneFollower::OnAfterFrame() {
  auto* b = bone.get();
  if (!b || !b->gameObject().activeInHierarchy()) return;
  transform().SetPosition(b->position());
  transform().SetRotation(b->rotation());
}

}  // namespace content::people
