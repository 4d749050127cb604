// The player rig of the city: the body tagged "Player" (capsule mover, body
// animator with the walk clip, PlayerController), its first-person camera
// (Camera, AudioListener, Look, Shooter, Grabber), the arm rig with the weapon
// slots 0..7 under the camera, and the inactive ragdoll with its own camera.
#include "content/city/CityConfig.h"
#include "content/player/PlayerParts.h"
#include "content/player/RagdollCamera.h"
#include "content/player/ShownWithObject.h"
#include "content/scenes/CityParts.h"
#include "content/ui/UiKit.h"
#include "content/weapons/WeaponRigs.h"
#include "content/world/WorldParts.h"
#include "game/player/Grabber.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerKeys.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/IconFactory.h"
#include "platform/ui/Image.h"

namespace content {

using namespace platform::core;
using platform::Vec3;
using platform::Vec4;

namespace player {

platform::animation::ControllerPtr BodyController() {
  using namespace platform::animation;
  auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
  walk->SetRootMotion(kWalkMetresPerSecond, "walkSpeed");
  auto aim = std::make_shared<AnimationClip>("Aimed", 0.25f, false);
  aim->AddKey("Eye/Arms", 0.0f, Vec3(0.0f), Vec3(0.0f));
  aim->AddKey("Eye/Arms", 0.25f, Vec3(0.0f), Vec3(-0.12f, 0.04f, -0.05f));
  auto c = std::make_shared<AnimatorController>("PlayerBody");
  c->AddFloat("walkSpeed");
  c->AddBool("Aim");
  c->AddBool("ShowFx");
  c->AddState("Walk", walk);
  auto& aimLayer = c->AddLayer("Aim");
  aimLayer.AddState("Hip");
  aimLayer.AddState("Aimed", aim);
  aimLayer.AddTransition("Hip", "Aimed").IfBool("Aim", true).Duration(0.1f);
  aimLayer.AddTransition("Aimed", "Hip").IfBool("Aim", false).Duration(0.1f);
  return c;
}

}  // namespace player

namespace {

// The icon of each weapon kind on the weapon canvas.
platform::ui::Icon IconOf(game::player::WeaponType type) {
  switch (type) {
    case game::player::Hand:
      return platform::ui::Icon::Fist;
    case game::player::Grenade:
      return platform::ui::Icon::Grenade;
    default:
      return platform::ui::Icon::Gun;
  }
}

// The weapon canvas: the selected weapon's icon beside the display's
// weapon switch and bullet counter, on the side towards the middle (one
// per slot, only the selected one shown) and the crosshair in the middle of
// the view. Nothing on it takes pointer presses.
void BuildWeaponIcons(game::player::Shooter& shooter) {
  auto& canvas = ui::Canvas("WeaponCanvas", nullptr, 1);
  // Gone while the first-person camera is (driving, the ragdoll).
  canvas.AddComponent<player::ShownWithObject>().watched = RefTo(&shooter.gameObject());
  auto& cross = ui::Panel("Crosshair", &canvas.transform(), ui::kCenter, {0, 0}, {44, 44}, {1, 1, 1, 0.85f});
  cross.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Crosshair);
  cross.raycastTarget = false;
  for (size_t i = 0; i < shooter.Guns.size(); ++i) {
    game::player::Weapon* w = shooter.Guns[i].get();
    if (!w) continue;
    auto& icon = ui::Panel("WeaponIcon" + std::to_string(i), &canvas.transform(), ui::kBottomRight, {-607, 470},
                           {110, 110}, {1, 1, 1, 0.95f});
    icon.sprite = platform::ui::IconFactory::Get(IconOf(w->type));
    icon.raycastTarget = false;
    icon.gameObject().SetActive(static_cast<int>(i) == shooter.currGunId);
    w->icon = RefTo(&icon.gameObject());
  }
}

// The weapon slots 0..7 from the weapon builders (slot 0, the hand, is the
// one selected at start), mounted on the camera and handed to the shooter.
void FillWeaponSlots(Transform& eye, game::player::Shooter& shooter, game::player::PlayerController& body) {
  content::weapons::Loadout loadout = content::weapons::BuildLoadout(eye);
  body.armRig = RefTo(loadout.arms);
  shooter.Guns = loadout.slots;
  if (!shooter.Guns.empty()) shooter.CurrentGun = shooter.Guns[0];
  shooter.currGunId = 0;
  // The shot meets everything solid: trigger volumes are skipped by the
  // query itself, and the triggers' layer is left out as well.
  shooter.layers = platform::physics::LayerMask::kDefaultRaycastLayers &
                   ~platform::physics::LayerMask::Bit(city::kLayerTriggers);
  BuildWeaponIcons(shooter);
}

// The ragdoll: a torso (the root body), a head and two legs joined by cone
// joints, and the camera that follows the fall from behind.
void BuildRagdoll(game::player::PlayerController& body, const CityLayout& city) {
  using namespace platform::physics;
  auto skin = platform::render::Material::Make("PlayerRagdoll", Vec4(0.25f, 0.3f, 0.45f, 1.0f));
  auto head = platform::render::Material::Make("PlayerRagdollHead", Vec4(0.85f, 0.65f, 0.5f, 1.0f));
  GameObject& ragdoll = GameObject::Create("PlayerRagdoll");
  auto part = [&](const char* name, const Vec3& at, float radius, float height, float mass,
                  const platform::render::MaterialPtr& mat) -> Rigidbody& {
    GameObject& o = GameObject::Create(name, &ragdoll.transform());
    o.transform().SetLocalPosition(at);
    if (height <= 2.0f * radius) {
      o.AddComponent<SphereCollider>().SetRadius(radius);
      o.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Sphere(radius), mat);
    } else {
      auto& cap = o.AddComponent<CapsuleCollider>();
      cap.SetRadius(radius);
      cap.SetHeight(height);
      o.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Capsule(radius, height), mat);
    }
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetAngularDrag(0.5f);
    return rb;
  };
  auto joint = [](Rigidbody& child, Rigidbody& parent, const Vec3& anchor) {
    auto& j = child.gameObject().AddComponent<ConeTwistJoint>();
    j.SetConnectedBody(&parent);
    j.SetAnchor(anchor);
    j.SetAxis(Vec3(0, 1, 0));
    j.SetSpans(40.0f, 40.0f, 20.0f);
  };
  Rigidbody& torso = part("Torso", Vec3(0, 1.25f, 0), 0.22f, 0.75f, 30.0f, skin);
  Rigidbody& skull = part("Head", Vec3(0, 1.78f, 0), 0.14f, 0.28f, 5.0f, head);
  Rigidbody& legL = part("LegL", Vec3(-0.12f, 0.5f, 0), 0.1f, 0.9f, 10.0f, skin);
  Rigidbody& legR = part("LegR", Vec3(0.12f, 0.5f, 0), 0.1f, 0.9f, 10.0f, skin);
  joint(skull, torso, Vec3(0, -0.16f, 0));
  joint(legL, torso, Vec3(0, 0.45f, 0));
  joint(legR, torso, Vec3(0, 0.45f, 0));

  GameObject& cam = GameObject::Create("RagdollCamera", &ragdoll.transform());
  cam.SetTag(platform::render::kMainCameraTag);
  cam.transform().SetLocalPosition(Vec3(0, 1.0f + player::kEyeHeight, 0));
  auto& camera = cam.AddComponent<platform::render::Camera>();
  camera.nearClipPlane = 0.1f;
  cam.AddComponent<platform::audio::AudioListener>();
  cam.AddComponent<player::RagdollCamera>().target = RefTo(&torso.transform());
  world::AddDrawDistances(cam, city);

  body.PlayerRagdoll = RefTo(&ragdoll.transform());
  body.ragdollCam = RefTo(&cam.transform());
  body.PlayerRoot = RefTo(&torso);
  // Thrown forward and a little up, ahead of the ragdoll's camera.
  body.force = Vec3(0.0f, 1.5f, 3.0f);
  ragdoll.SetActive(false);
}

}  // namespace

void BuildPlayerRig(const CityLayout& city) {
  GameObject& bodyObj = GameObject::Create("Player");
  bodyObj.SetTag("Player");
  bodyObj.transform().SetPosition(city.playerSpawn + Vec3(0, player::kBodyLift, 0));
  bodyObj.transform().SetEulerAngles(Vec3(0, city.playerSpawnYaw, 0));
  auto& mover = bodyObj.AddComponent<platform::physics::CharacterMover>();
  mover.SetRadius(player::kBodyRadius);
  mover.SetHeight(player::kBodyHeight);
  mover.useGravity = true;
  bodyObj.AddComponent<platform::animation::Animator>().SetController(player::BodyController());
  auto& body = bodyObj.AddComponent<game::player::PlayerController>();

  GameObject& eye = GameObject::Create("Eye", &bodyObj.transform());
  eye.SetTag(platform::render::kMainCameraTag);
  eye.transform().SetLocalPosition(Vec3(0, player::kEyeHeight, 0));
  auto& camera = eye.AddComponent<platform::render::Camera>();
  camera.nearClipPlane = 0.1f;
  eye.AddComponent<platform::audio::AudioListener>();
  body.look = RefTo(&eye.AddComponent<game::player::Look>());
  auto& shooter = eye.AddComponent<game::player::Shooter>();
  eye.AddComponent<game::player::Grabber>();
  eye.AddComponent<game::player::PlayerKeys>();
  world::AddDrawDistances(eye, city);

  FillWeaponSlots(eye.transform(), shooter, body);
  BuildRagdoll(body, city);
}

}  // namespace content
