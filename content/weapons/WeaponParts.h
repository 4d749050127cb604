#pragma once
// Shared pieces of the weapon builders: the clips of each kind and the
// synthesised sounds. Built once per run and shared by every rig.
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"

namespace content::weapons {

// Bone paths the clips key, relative to the weapon object.
inline constexpr const char* kModelBone = "Model";

platform::animation::ControllerPtr GunController();
platform::animation::ControllerPtr ShotgunController();
platform::animation::ControllerPtr HandController();
platform::animation::ControllerPtr GrenadeController();

struct WeaponSounds {
  platform::audio::AudioClipPtr pistol, rifle, shotgun, reload, punch;
};
const WeaponSounds& Sounds();

}  // namespace content::weapons
