/*
 * Assembles a person from the hips outwards, each parent before its children, because a joint has
 * to be given the parent bone's Rigidbody. For each bone the helpers add the object, then its
 * mesh, its body and collider, and last its joint, as far as that bone has them. Positions are
 * offsets from the parent bone, so moving one bone moves everything hung below it. The PersonBody
 * returned holds plain pointers into the hierarchy under root and is of use only while those
 * objects exist.
 */
#include "content/people/PersonRig.h"

#include "content/people/BoneFollower.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <map>
#include <string>

namespace content::people {

using namespace platform::core;
using platform::Vec3;
using platform::physics::Rigidbody;
using platform::render::HumanoidPart;
using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::MeshBuilder;
using platform::render::MeshRenderer;

namespace {

// The name and the parent together form the path by which the clips address a bone, so a change
// here has to be matched in the constants of namespace bone.
GameObject& Bone(const char* name, Transform& parent, const Vec3& at) {
  GameObject& o = GameObject::Create(name, &parent);
  o.transform().SetLocalPosition(at);
  return o;
}

// One mesh per body part for every person (nothing edits them), so the
// renderer draws each part of the whole crowd as one instanced batch.
platform::render::MeshPtr PartMesh(HumanoidPart part) {
  // Looking up a part for the first time inserts an empty pointer, which the test below then
  // fills; later calls find the mesh ready.
  static std::map<HumanoidPart, platform::render::MeshPtr> meshes;
  auto& mesh = meshes[part];
  if (!mesh) mesh = MeshBuilder::Humanoid(part);
  return mesh;
}

void Show(GameObject& o, HumanoidPart part, const MaterialPtr& material) {
  auto& r = o.AddComponent<MeshRenderer>(PartMesh(part), material);
  r.castShadows = true;
}

// A ragdoll body, carried (kinematic, not colliding) while the person lives.
Rigidbody& Body(GameObject& o, float mass) {
  auto& body = o.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetIsKinematic(true);
  body.SetDetectCollisions(false);
  body.SetAngularDrag(0.5f);
  return body;
}

// The bone's origin is its upper joint, so the capsule is centred half a length below it. An upper
// arm of 0.32 is centred at -0.16, and its forearm is attached at -0.32.
void Limb(GameObject& o, float radius, float length, float mass) {
  Body(o, mass);
  auto& c = o.AddComponent<platform::physics::CapsuleCollider>();
  c.SetRadius(radius);
  c.SetHeight(length);
  c.SetCenter(Vec3(0, -length * 0.5f, 0));
}

// Gives the same swing limit in both directions, with the twist about the bone's own y axis.
// Callers add the body to the object before the joint.
void Cone(GameObject& o, Rigidbody& parent, float swing, float twist) {
  auto& j = o.AddComponent<platform::physics::ConeTwistJoint>();
  j.SetConnectedBody(&parent);
  j.SetAxis(Vec3(0, -1, 0));
  j.SetSpans(swing, swing, twist);
}

// Bends about the x axis only. Elbows pass -140 to 0 and knees 0 to 140, so the two fold in
// opposite directions and neither goes past straight.
void Hinge(GameObject& o, Rigidbody& parent, float minDeg, float maxDeg) {
  auto& j = o.AddComponent<platform::physics::HingeJoint>();
  j.SetConnectedBody(&parent);
  j.SetAxis(Vec3(1, 0, 0));
  j.SetLimits(minDeg, maxDeg);
}

}  // namespace

PersonBody BuildPersonBody(GameObject& root, const PersonLook& look) {
  MaterialPtr skin = Material::Make("Skin", look.skin);
  MaterialPtr shirt = Material::Make("Shirt", look.shirt);
  MaterialPtr trousers = Material::Make("Trousers", look.trousers);
  MaterialPtr shoes = Material::Make("Shoes", look.shoes);

  PersonBody out;
  std::vector<MeshRenderer*> sleeves;
  GameObject& rig = GameObject::Create("Rig", &root.transform());
  out.rig = &rig;

  // The hip height matches the leg below it: 0.92 less 0.45 for the thigh and 0.39 for the shin
  // puts the foot's origin at 0.08 above the root.
  GameObject& hips = Bone("Hips", rig.transform(), Vec3(0, 0.92f, 0));
  Rigidbody& hipsBody = Body(hips, 12.0f);
  auto& pelvis = hips.AddComponent<platform::physics::BoxCollider>();
  pelvis.SetSize(Vec3(0.34f, 0.22f, 0.22f));
  pelvis.SetCenter(Vec3(0, 0.0f, 0));

  GameObject& spine = Bone("Spine", hips.transform(), Vec3(0, 0.04f, 0));
  Rigidbody& spineBody = Body(spine, 16.0f);
  auto& chest = spine.AddComponent<platform::physics::BoxCollider>();
  chest.SetSize(Vec3(0.38f, 0.5f, 0.2f));
  chest.SetCenter(Vec3(0, 0.3f, 0));
  Cone(spine, hipsBody, 30.0f, 20.0f);

  GameObject& head = Bone("Head", spine.transform(), Vec3(0, 0.6f, 0));
  Show(head, HumanoidPart::Head, skin);
  Body(head, 5.0f);
  auto& skull = head.AddComponent<platform::physics::SphereCollider>();
  // With the hips at 0.92, the spine 0.04 and the head 0.6 above that, the skull's centre is at
  // 1.69 and its top at 1.81.
  skull.SetRadius(0.12f);
  skull.SetCenter(Vec3(0, 0.13f, 0));
  Cone(head, spineBody, 40.0f, 40.0f);
  out.head = &head.transform();

  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const float x = left ? -0.26f : 0.26f;
    GameObject& arm = Bone(left ? "ArmL" : "ArmR", spine.transform(), Vec3(x, 0.56f, 0));
    Show(arm, HumanoidPart::UpperArm, shirt);
    // Remembered because the clothing's renderer does not exist yet; the sleeves get their final
    // material after the loop.
    sleeves.push_back(arm.GetComponent<MeshRenderer>());
    Limb(arm, 0.055f, 0.32f, 2.5f);
    Cone(arm, spineBody, 80.0f, 40.0f);
    GameObject& fore = Bone(left ? "ForeArmL" : "ForeArmR", arm.transform(), Vec3(0, -0.32f, 0));
    Show(fore, HumanoidPart::LowerArm, skin);
    Limb(fore, 0.045f, 0.3f, 1.5f);
    // The arm's body is dereferenced without a test, so Limb must have run on the arm first. The
    // same holds for the leg and shin below.
    Hinge(fore, *arm.GetComponent<Rigidbody>(), -140.0f, 0.0f);
    // Hands and feet get no body, collider or joint, so they simply move with the forearm or shin
    // that carries them.
    GameObject& hand = Bone(left ? "HandL" : "HandR", fore.transform(), Vec3(0, -0.3f, 0));
    Show(hand, HumanoidPart::Hand, skin);
    if (!left) out.handR = &hand.transform();

    GameObject& leg = Bone(left ? "LegL" : "LegR", hips.transform(), Vec3(left ? -0.1f : 0.1f, 0, 0));
    Show(leg, HumanoidPart::UpperLeg, trousers);
    Limb(leg, 0.075f, 0.45f, 7.0f);
    Cone(leg, hipsBody, 60.0f, 20.0f);
    GameObject& shin = Bone(left ? "ShinL" : "ShinR", leg.transform(), Vec3(0, -0.45f, 0));
    Show(shin, HumanoidPart::LowerLeg, trousers);
    Limb(shin, 0.06f, 0.43f, 4.0f);
    Hinge(shin, *leg.GetComponent<Rigidbody>(), 0.0f, 140.0f);
    GameObject& foot = Bone(left ? "FootL" : "FootR", shin.transform(), Vec3(0, -0.39f, 0.05f));
    Show(foot, HumanoidPart::Foot, shoes);
  }

  // The clothing mesh: the torso, outside the rig so culling can see it.
  GameObject& clothes = GameObject::Create("Clothes", &root.transform());
  // 0.96 is the hips' 0.92 plus the spine's 0.04, so the torso starts out exactly where the spine
  // bone is.
  clothes.transform().SetLocalPosition(Vec3(0, 0.96f, 0));
  auto& cloth = clothes.AddComponent<MeshRenderer>(PartMesh(HumanoidPart::Torso), shirt);
  // The sleeves wear the clothing's own material, so an outfit put on it
  // dresses the arms too.
  cloth.materials();
  // Only the upper arms are in this list; the forearms keep the skin material, which makes the
  // sleeves end at the elbow.
  for (MeshRenderer* sleeve : sleeves) sleeve->SetSharedMaterial(cloth.sharedMaterial());
  clothes.AddComponent<BoneFollower>().bone = RefTo(&spine.transform());
  out.clothes = &clothes;
  return out;
}

}  // namespace content::people
