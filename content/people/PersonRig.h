#pragma once
// The body of a person: a rig of humanoid parts under "Rig" (hips, spine,
// head, arms, forearms, hands, legs, shins, feet), each main bone with a
// ragdoll body, a collider and a joint to its parent bone. The bodies are
// kinematic and collide with nothing until the person dies. The torso is
// the clothing mesh "Clothes", a direct child of the root that follows the
// spine (BoneFollower), so it stays visible while the rig is hidden.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core

namespace content::people {

// Bone paths from the person's root, as the clips address them.
namespace bone {
inline constexpr const char* kHips = "Rig/Hips";
inline constexpr const char* kSpine = "Rig/Hips/Spine";
inline constexpr const char* kHead = "Rig/Hips/Spine/Head";
inline constexpr const char* kArmL = "Rig/Hips/Spine/ArmL";
inline constexpr const char* kForeArmL = "Rig/Hips/Spine/ArmL/ForeArmL";
inline constexpr const char* kArmR = "Rig/Hips/Spine/ArmR";
inline constexpr const char* kForeArmR = "Rig/Hips/Spine/ArmR/ForeArmR";
inline constexpr const char* kHandR = "Rig/Hips/Spine/ArmR/ForeArmR/HandR";
inline constexpr const char* kLegL = "Rig/Hips/LegL";
inline constexpr const char* kShinL = "Rig/Hips/LegL/ShinL";
inline constexpr const char* kLegR = "Rig/Hips/LegR";
inline constexpr const char* kShinR = "Rig/Hips/LegR/ShinR";
}  // namespace bone

struct PersonLook {
  platform::Vec4 skin{0.85f, 0.68f, 0.55f, 1.0f};
  platform::Vec4 shirt{0.3f, 0.4f, 0.7f, 1.0f};
  platform::Vec4 trousers{0.2f, 0.2f, 0.25f, 1.0f};
  platform::Vec4 shoes{0.1f, 0.08f, 0.06f, 1.0f};
};

struct PersonBody {
  platform::core::GameObject* rig = nullptr;
  platform::core::GameObject* clothes = nullptr;
  platform::core::Transform* head = nullptr;
  platform::core::Transform* handR = nullptr;
};

PersonBody BuildPersonBody(platform::core::GameObject& root, const PersonLook& look);

}  // namespace content::people
