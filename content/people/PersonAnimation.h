#pragma once
// The animation controllers of the city's people, built once and shared:
// every parameter the person behaviour sets ("UseMobile", "SitNAim",
// "Angry", "Dance", "Walk", "Run1", "Run2", "Duck", "Fight", "Hi",
// "Tumble", "Stand", "HitPlayer"), keyed bone clips for the rig of
// PersonRig.h, and clip events that call the behaviour's entry points
// ("StopAgent", "StopAgentAnim", "Shoot", "HitPlayer", "ApplyDamage").
// A pedestrian starts standing and takes its walk from "Walk"; an officer
// starts in the chase run.
#include "platform/animation/AnimatorController.h"

namespace content::people {

platform::animation::ControllerPtr PedestrianController();
platform::animation::ControllerPtr PoliceController();

}  // namespace content::people
