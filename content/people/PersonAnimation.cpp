/*
 * Builds the people's animations from code: every clip is a set of rotation and offset keys on
 * named bones, and a controller joins the clips into states with transitions. `Swing` and `Hold`
 * write most of the keys, while the clips with uneven timing add theirs directly. `Build` declares
 * the parameters, adds the states and then the transitions that refer to both by name, so a
 * renamed state or parameter must be changed in all these places. Some clips also carry events,
 * whose times are tied to the poses and to the clip's length. The two public functions each build
 * one controller on first use and share it afterwards.
 */
#include "content/people/PersonAnimation.h"

#include "content/people/PersonRig.h"
#include "platform/animation/AnimationClip.h"

#include <cmath>
#include <memory>
#include <string>

namespace content::people {

using platform::Vec3;
using platform::animation::AnimationClip;
using platform::animation::AnimatorController;
using platform::animation::ClipPtr;
using platform::animation::ControllerPtr;

namespace {

constexpr float kPi = 3.14159265f;

// Keys a sine swing on `path`: rotation = base + amplitude * sin(phase + t),
// eight keys over the clip.
void Swing(AnimationClip& c, const std::string& path, const Vec3& base, const Vec3& amplitude, float phase = 0.0f,
           const Vec3& offset = Vec3(0.0f), const Vec3& offsetAmplitude = Vec3(0.0f), float offsetRate = 1.0f) {
  // The loop writes nine keys, because the end of the clip gets one too. The sine has then run a
  // full cycle and is back at its first value, whatever the phase, so a looping clip does not
  // jump. In a clip of 0.8 s with phase 0, the peak is key 2, at 0.2 s.
  constexpr int kKeys = 8;
  for (int i = 0; i <= kKeys; ++i) {
    float u = static_cast<float>(i) / kKeys;
    float s = std::sin(2.0f * kPi * u + phase);
    // The offset has its own speed but shares the phase. At rate 2 the eight steps give 0, 1, 0,
    // -1 twice over; the rate must be a whole number for the offset to end where it began.
    float so = std::sin(2.0f * kPi * u * offsetRate + phase);
    // Without any offset the key holds a rotation only, so the clip sets no position for that
    // bone.
    if (offset == Vec3(0.0f) && offsetAmplitude == Vec3(0.0f))
      c.AddKey(path, u * c.length, base + amplitude * s);
    else
      c.AddKey(path, u * c.length, base + amplitude * s, offset + offsetAmplitude * so);
  }
}

// A held pose: two equal keys.
void Hold(AnimationClip& c, const std::string& path, const Vec3& rotation, const Vec3& offset = Vec3(0.0f)) {
  if (offset == Vec3(0.0f)) {
    // The second key at the clip's full length makes the pose span the whole clip.
    c.AddKey(path, 0.0f, rotation);
    c.AddKey(path, c.length, rotation);
  } else {
    c.AddKey(path, 0.0f, rotation, offset);
    c.AddKey(path, c.length, rotation, offset);
  }
}

// Returns a clip that can still be changed; the builders add their keys and events and then return
// it as a `ClipPtr`. Clips loop unless told otherwise.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop = true) {
  return std::make_shared<AnimationClip>(name, length, loop);
}

// A gait: legs swing by `legs` degrees, knees bend by `knees`, arms swing
// opposite the legs by `arms`; the hips bob by `bob` metres twice a cycle.
ClipPtr Gait(const char* name, float length, float legs, float knees, float arms, float lean, float bob) {
  auto c = Clip(name, length);
  // The legs share base and amplitude, and half a cycle of phase sets them against each other.
  Swing(*c, bone::kLegL, Vec3(0), Vec3(legs, 0, 0));
  Swing(*c, bone::kLegR, Vec3(0), Vec3(legs, 0, 0), kPi);
  // Base and amplitude are both half of `knees`, so the bend runs from 0 to `knees` and never goes
  // backwards. With 40, the left shin starts at 20 - 20 = 0, reaches 40 at half the cycle and is
  // straight again at the end; the right one does the reverse.
  Swing(*c, bone::kShinL, Vec3(knees * 0.5f, 0, 0), Vec3(knees * 0.5f, 0, 0), -kPi * 0.5f);
  Swing(*c, bone::kShinR, Vec3(knees * 0.5f, 0, 0), Vec3(knees * 0.5f, 0, 0), kPi * 0.5f);
  // Each arm has the phase of the leg on its own side, and the negative amplitude turns it against
  // that leg. The 6 degrees around z differ in sign because the arms mirror each other.
  Swing(*c, bone::kArmL, Vec3(0, 0, -6), Vec3(-arms, 0, 0));
  Swing(*c, bone::kArmR, Vec3(0, 0, 6), Vec3(-arms, 0, 0), kPi);
  Hold(*c, bone::kForeArmL, Vec3(-arms * 0.8f, 0, 0));
  Hold(*c, bone::kForeArmR, Vec3(-arms * 0.8f, 0, 0));
  // The offset swings around -bob by bob, so the hips sink below their rest height but never rise
  // above it: with 0.02 they move between 0 and -0.04. Rate 2 gives one bob for each step, while
  // the turn of 4 degrees runs once per cycle.
  Swing(*c, bone::kHips, Vec3(0), Vec3(0, 4, 0), 0.0f, Vec3(0, -bob, 0), Vec3(0, bob, 0), 2.0f);
  Hold(*c, bone::kSpine, Vec3(-lean, 0, 0));
  return c;
}

ClipPtr IdleClip() {
  auto c = Clip("Idle", 3.0f);
  Swing(*c, bone::kSpine, Vec3(0), Vec3(1.5f, 0, 0));
  Swing(*c, bone::kArmL, Vec3(0, 0, -5), Vec3(2, 0, 0));
  Swing(*c, bone::kArmR, Vec3(0, 0, 5), Vec3(2, 0, 0), kPi);
  // The phase shifts the head against the spine, so the two do not reach their extremes together.
  Swing(*c, bone::kHead, Vec3(0), Vec3(0, 12, 0), 0.5f);
  return c;
}

ClipPtr PhoneClip() {
  auto c = Clip("UseMobile", 4.0f);
  Hold(*c, bone::kArmR, Vec3(-35, 0, 10));
  Hold(*c, bone::kForeArmR, Vec3(-95, 0, 0));
  Hold(*c, bone::kArmL, Vec3(0, 0, -5));
  Swing(*c, bone::kHead, Vec3(22, 0, 0), Vec3(3, 6, 0));
  return c;
}

ClipPtr SitAimClip() {
  auto c = Clip("SitNAim", 2.0f);
  // The rotation is zero but the offset is not, so `Hold` writes keys with a position and lowers
  // the whole body by 0.42.
  Hold(*c, bone::kHips, Vec3(0), Vec3(0, -0.42f, 0));
  Hold(*c, bone::kLegL, Vec3(-90, -8, 0));
  Hold(*c, bone::kLegR, Vec3(-90, 8, 0));
  Hold(*c, bone::kShinL, Vec3(90, 0, 0));
  Hold(*c, bone::kShinR, Vec3(90, 0, 0));
  Swing(*c, bone::kArmR, Vec3(-88, 0, 0), Vec3(2, 3, 0));
  Swing(*c, bone::kArmL, Vec3(-82, 25, 0), Vec3(2, 3, 0));
  Swing(*c, bone::kHead, Vec3(0), Vec3(0, 10, 0));
  return c;
}

ClipPtr AngryClip() {
  auto c = Clip("Angry", 1.0f);
  Hold(*c, bone::kArmL, Vec3(0, 0, -35));
  Hold(*c, bone::kForeArmL, Vec3(-100, 0, 0));
  Swing(*c, bone::kArmR, Vec3(-140, 0, 10), Vec3(15, 0, 0));
  Swing(*c, bone::kForeArmR, Vec3(-40, 0, 0), Vec3(20, 0, 0));
  Swing(*c, bone::kHead, Vec3(-5, 0, 0), Vec3(0, 15, 0), 0.0f);
  Swing(*c, bone::kSpine, Vec3(-6, 0, 0), Vec3(3, 0, 0));
  return c;
}

ClipPtr DanceClip(int n) {
  const std::string name = "Dance" + std::to_string(n);
  // The name has to match the state name that `Build` puts together from the same number. Dance 4
  // takes twice as long as the others.
  auto c = Clip(name.c_str(), n == 4 ? 1.6f : 0.8f);
  switch (n) {
    case 1:  // arms up, hips sway
      Swing(*c, bone::kArmL, Vec3(0, 0, -150), Vec3(0, 0, 20));
      Swing(*c, bone::kArmR, Vec3(0, 0, 150), Vec3(0, 0, 20));
      // Sideways and vertical offsets follow the same sine, so the hips move along a slanted line:
      // x between -0.04 and 0.04, y between -0.06 and 0.
      Swing(*c, bone::kHips, Vec3(0), Vec3(0, 0, 8), 0.0f, Vec3(0, -0.03f, 0), Vec3(0.04f, 0.03f, 0), 2.0f);
      break;
    case 2:  // knee bounce with pumping fists
      Swing(*c, bone::kLegL, Vec3(-20, 0, 0), Vec3(20, 0, 0), 0.0f);
      Swing(*c, bone::kShinL, Vec3(30, 0, 0), Vec3(30, 0, 0));
      Swing(*c, bone::kArmL, Vec3(-60, 0, 0), Vec3(40, 0, 0));
      Swing(*c, bone::kArmR, Vec3(-60, 0, 0), Vec3(40, 0, 0), kPi);
      Swing(*c, bone::kHips, Vec3(0), Vec3(0, 10, 0), 0.0f, Vec3(0, -0.05f, 0), Vec3(0, 0.05f, 0), 2.0f);
      break;
    case 3:  // twist
      Swing(*c, bone::kSpine, Vec3(0), Vec3(0, 30, 0));
      Swing(*c, bone::kArmL, Vec3(-45, 0, -30), Vec3(0, 0, 15));
      Swing(*c, bone::kArmR, Vec3(-45, 0, 30), Vec3(0, 0, 15), kPi);
      // The hips turn against the spine's swing above, at the same phase with the opposite sign.
      Swing(*c, bone::kHips, Vec3(0), Vec3(0, -20, 0), 0.0f, Vec3(0, -0.06f, 0), Vec3(0, 0.03f, 0), 2.0f);
      break;
    default:  // slow wave with a head nod
      Swing(*c, bone::kArmL, Vec3(0, 0, -90), Vec3(0, 0, 40));
      // The growing phases 0.7, 1.4 and 2.1 make the parts follow one another like a wave instead
      // of moving as one.
      Swing(*c, bone::kArmR, Vec3(0, 0, 90), Vec3(0, 0, 40), 0.7f);
      Swing(*c, bone::kForeArmL, Vec3(-30, 0, 0), Vec3(30, 0, 0), 1.4f);
      Swing(*c, bone::kForeArmR, Vec3(-30, 0, 0), Vec3(30, 0, 0), 2.1f);
      Swing(*c, bone::kHead, Vec3(5, 0, 0), Vec3(10, 0, 0), 0.0f);
      break;
  }
  return c;
}

ClipPtr PanicRunClip() {  // Run2: arms flailing above the head
  auto c = Clip("Run2", 0.55f);
  Swing(*c, bone::kLegL, Vec3(0), Vec3(45, 0, 0));
  Swing(*c, bone::kLegR, Vec3(0), Vec3(45, 0, 0), kPi);
  Swing(*c, bone::kShinL, Vec3(35, 0, 0), Vec3(35, 0, 0), -kPi * 0.5f);
  Swing(*c, bone::kShinR, Vec3(35, 0, 0), Vec3(35, 0, 0), kPi * 0.5f);
  Swing(*c, bone::kArmL, Vec3(0, 0, -160), Vec3(25, 0, 10));
  Swing(*c, bone::kArmR, Vec3(0, 0, 160), Vec3(25, 0, 10), kPi);
  Hold(*c, bone::kSpine, Vec3(-12, 0, 0));
  return c;
}

ClipPtr DuckClip() {
  auto c = Clip("Duck", 1.0f);
  // Held hips keep the crouch steady; the only movement in this clip is the small swing of the two
  // upper arms.
  Hold(*c, bone::kHips, Vec3(0), Vec3(0, -0.5f, 0.05f));
  Hold(*c, bone::kLegL, Vec3(-110, 0, 0));
  Hold(*c, bone::kLegR, Vec3(-110, 0, 0));
  Hold(*c, bone::kShinL, Vec3(130, 0, 0));
  Hold(*c, bone::kShinR, Vec3(130, 0, 0));
  Hold(*c, bone::kSpine, Vec3(40, 0, 0));
  Swing(*c, bone::kArmL, Vec3(-160, 0, 20), Vec3(3, 0, 0));
  Swing(*c, bone::kArmR, Vec3(-160, 0, -20), Vec3(3, 0, 0), kPi);
  Hold(*c, bone::kForeArmL, Vec3(-80, 0, 0));
  Hold(*c, bone::kForeArmR, Vec3(-80, 0, 0));
  return c;
}

// The taunt before a fight: the agent waits while the person roars.
ClipPtr RoarClip() {
  // Does not loop, because the change from "Roar" to "Chase" waits for the end of the clip.
  auto c = Clip("Roar", 0.9f, false);
  Swing(*c, bone::kArmL, Vec3(-90, 0, -40), Vec3(30, 0, 0));
  Swing(*c, bone::kArmR, Vec3(-90, 0, 40), Vec3(30, 0, 0));
  Swing(*c, bone::kSpine, Vec3(-10, 0, 0), Vec3(8, 0, 0));
  c->AddEvent(0.0f, "StopAgent", 1);
  // Comes before the clip's end at 0.9, so the matching call with 0 falls within the clip before
  // the state is left.
  c->AddEvent(0.85f, "StopAgent", 0);
  return c;
}

// Stumbling after a bump: the agent stops for the clip.
ClipPtr TumbleClip() {
  auto c = Clip("Tumble", 1.2f, false);
  // Starts and ends at zero, so the spine is upright again when the clip hands over to "Idle".
  c->AddKey(bone::kSpine, 0.0f, Vec3(0));
  c->AddKey(bone::kSpine, 0.3f, Vec3(30, 0, 10));
  c->AddKey(bone::kSpine, 0.7f, Vec3(-15, 0, -8));
  c->AddKey(bone::kSpine, 1.2f, Vec3(0));
  Swing(*c, bone::kArmL, Vec3(-60, 0, -40), Vec3(40, 0, 0));
  Swing(*c, bone::kArmR, Vec3(-60, 0, 40), Vec3(40, 0, 0), kPi);
  c->AddEvent(0.05f, "StopAgentAnim", 1);
  // The second call has to stay inside the clip's 1.2 s, since the state is left at the clip's
  // end.
  c->AddEvent(1.1f, "StopAgentAnim", 2);
  return c;
}

// Standing to shoot at the car: one shot per pass.
ClipPtr StandShootClip() {
  // Loops, so the shot repeats every 0.9 s while the state lasts. The arm holds its aim until 0.3,
  // where the event fires, and the kick peaks at 0.4; moving one of these times means moving the
  // others.
  auto c = Clip("StandShoot", 0.9f);
  c->AddKey(bone::kArmR, 0.0f, Vec3(-88, 0, 0));
  c->AddKey(bone::kArmR, 0.3f, Vec3(-88, 0, 0));
  c->AddKey(bone::kArmR, 0.4f, Vec3(-105, 0, 0));
  c->AddKey(bone::kArmR, 0.9f, Vec3(-88, 0, 0));
  Hold(*c, bone::kArmL, Vec3(-80, 30, 0));
  Hold(*c, bone::kLegL, Vec3(-12, 0, 0));
  Hold(*c, bone::kLegR, Vec3(10, 0, 0));
  c->AddEvent(0.3f, "Shoot");
  return c;
}

// A blow in melee range: the swing sound first, the damage at impact.
ClipPtr HittingClip() {
  auto c = Clip("Hitting", 0.8f);
  c->AddKey(bone::kArmR, 0.0f, Vec3(-30, 0, 20));
  c->AddKey(bone::kArmR, 0.25f, Vec3(-150, 0, 30));
  c->AddKey(bone::kArmR, 0.4f, Vec3(-60, 0, -10));
  // Same pose as the first key, so that blows following each other in the loop join without a
  // jump.
  c->AddKey(bone::kArmR, 0.8f, Vec3(-30, 0, 20));
  Swing(*c, bone::kSpine, Vec3(-5, 0, 0), Vec3(0, 15, 0));
  Hold(*c, bone::kArmL, Vec3(-60, 0, -20));
  c->AddEvent(0.15f, "HitPlayer");
  // At the time of the arm key at 0.4, where the downward swing ends; the two times belong
  // together.
  c->AddEvent(0.4f, "ApplyDamage");
  return c;
}

ClipPtr WaveClip() {  // gesture layer: the right arm only
  auto c = Clip("Wave", 1.4f, false);
  c->AddKey(bone::kArmR, 0.0f, Vec3(0, 0, 10));
  c->AddKey(bone::kArmR, 0.25f, Vec3(0, 0, 150));
  // Four keys at 0.4, 0.6, 0.8 and 1.0 s alternate between 165 and 135 degrees, which makes the
  // hand wave.
  for (int i = 0; i < 4; ++i) c->AddKey(bone::kArmR, 0.4f + 0.2f * static_cast<float>(i), Vec3(0, 0, i % 2 ? 135 : 165));
  c->AddKey(bone::kArmR, 1.4f, Vec3(0, 0, 10));
  c->AddKey(bone::kForeArmR, 0.0f, Vec3(0));
  c->AddKey(bone::kForeArmR, 0.3f, Vec3(0, 0, 30));
  c->AddKey(bone::kForeArmR, 1.4f, Vec3(0));
  return c;
}

// Both kinds of people get the same parameters, states and transitions; `police` only changes the
// state they start in.
std::shared_ptr<AnimatorController> Build(const char* name, bool police) {
  auto c = std::make_shared<AnimatorController>(name);
  // Every parameter tested by a transition below is declared here. Some share a name with a state,
  // such as "Duck", but the trigger and the state are separate things.
  for (const char* t : {"UseMobile", "SitNAim", "Angry", "Run1", "Run2", "Duck", "Fight", "Hi", "Tumble"})
    c->AddTrigger(t);
  c->AddInt("Dance").AddInt("Walk").AddBool("Stand").AddBool("HitPlayer");

  auto& base = c->layer(0);
  base.AddState("Idle", IdleClip());
  base.AddState("Walk1", Gait("Walk1", 1.1f, 24, 40, 18, 2, 0.02f));
  base.AddState("Walk2", Gait("Walk2", 0.8f, 28, 45, 32, 0, 0.05f));  // the cheerful walk
  base.AddState("Walk3", Gait("Walk3", 0.9f, 26, 42, 10, 6, 0.025f));
  base.AddState("Run1", Gait("Run1", 0.6f, 45, 80, 50, 12, 0.05f));
  base.AddState("Run2", PanicRunClip());
  base.AddState("Chase", Gait("Chase", 0.55f, 42, 80, 40, 10, 0.05f));
  base.AddState("UseMobile", PhoneClip());
  base.AddState("SitNAim", SitAimClip());
  base.AddState("Angry", AngryClip());
  for (int d = 1; d <= 4; ++d) base.AddState("Dance" + std::to_string(d), DanceClip(d));
  base.AddState("Duck", DuckClip());
  base.AddState("Roar", RoarClip());
  base.AddState("Tumble", TumbleClip());
  base.AddState("StandShoot", StandShootClip());
  base.AddState("Hitting", HittingClip());
  base.defaultState = police ? "Chase" : "Idle";

  // These can start from whatever state the base layer is in, so a person need not return to
  // "Idle" first.
  c->AddAnyStateTransition("StandShoot").IfBool("Stand").Duration(0.15f);
  c->AddAnyStateTransition("Hitting").IfBool("HitPlayer").Duration(0.1f);
  c->AddAnyStateTransition("Roar").IfTrigger("Fight").Duration(0.15f);
  c->AddAnyStateTransition("Duck").IfTrigger("Duck").Duration(0.2f);
  c->AddAnyStateTransition("Run1").IfTrigger("Run1").Duration(0.15f);
  c->AddAnyStateTransition("Run2").IfTrigger("Run2").Duration(0.15f);
  c->AddAnyStateTransition("Tumble").IfTrigger("Tumble").Duration(0.1f);
  c->AddAnyStateTransition("UseMobile").IfTrigger("UseMobile").Duration(0.3f);
  c->AddAnyStateTransition("SitNAim").IfTrigger("SitNAim").Duration(0.3f);
  c->AddAnyStateTransition("Angry").IfTrigger("Angry").Duration(0.3f);
  // Links each walk with "Idle" and with the two others: for w = 2 these are Idle, Walk1 and Walk3
  // to Walk2, so a new value changes the walk directly. A `Walk` of 0 matches none of them.
  for (int w = 1; w <= 3; ++w) {
    const std::string to = "Walk" + std::to_string(w);
    base.AddTransition("Idle", to).IfInt("Walk", w).Duration(0.25f);
    for (int other = 1; other <= 3; ++other)
      if (other != w) base.AddTransition("Walk" + std::to_string(other), to).IfInt("Walk", w).Duration(0.25f);
  }
  for (int d = 1; d <= 4; ++d) {
    const std::string to = "Dance" + std::to_string(d);
    base.AddTransition("Idle", to).IfInt("Dance", d).Duration(0.3f);
    // Skips the dance itself, so the one already playing is not started again while its number
    // stays set.
    for (int other = 1; other <= 4; ++other)
      if (other != d) base.AddTransition("Dance" + std::to_string(other), to).IfInt("Dance", d).Duration(0.3f);
  }
  // Waiting for the clip's end suits these two because "Roar" and "Tumble" are clips that do not
  // loop.
  base.AddTransition("Roar", "Chase").OnClipEnd().Duration(0.15f);
  base.AddTransition("Tumble", "Idle").OnClipEnd().Duration(0.2f);
  // The shooting and hitting clips loop and have no end to wait for, so clearing the flag that
  // started them is what leads back to "Chase".
  base.AddTransition("StandShoot", "Chase").IfBool("Stand", false).Duration(0.15f);
  base.AddTransition("Hitting", "Chase").IfBool("HitPlayer", false).Duration(0.15f);

  auto& gesture = c->AddLayer("Gesture");
  // A state without a clip, where the layer rests between gestures; the wave returns here when it
  // ends.
  gesture.AddState("None");
  gesture.AddState("Hi", WaveClip());
  gesture.AddAnyStateTransition("Hi").IfTrigger("Hi");
  gesture.AddTransition("Hi", "None").OnClipEnd();
  return c;
}

}  // namespace

ControllerPtr PedestrianController() {
  // Built on the first call and kept for the rest of the program. All pedestrians share this one
  // object, so a change to it would show on every one of them.
  static const ControllerPtr controller = Build("Pedestrian", false);
  return controller;
}

ControllerPtr PoliceController() {
  static const ControllerPtr controller = Build("Police", true);
  return controller;
}

}  // namespace content::people
