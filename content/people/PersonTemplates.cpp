// The person templates and the city's population values.
#include "content/people/People.h"
#include "content/people/PersonAnimation.h"
#include "content/people/PersonOutfits.h"
#include "content/people/PersonRig.h"
#include "game/population/AIManager.h"
#include "game/population/Culler.h"
#include "game/population/ManAI.h"
#include "game/population/PoliceTrigger.h"
#include "game/world/FxManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>

namespace content {

using namespace platform::core;
using game::population::ManAI;
using game::population::PoliceTrigger;
using platform::Vec3;
using platform::Vec4;
using platform::navigation::NavArea;
using platform::render::Material;
using platform::render::MeshBuilder;
using platform::render::MeshPtr;
using platform::render::MeshRenderer;

namespace people {
namespace {

constexpr int kCityManCount = 80;  // pedestrians at the start (about a fifth within range)
constexpr float kPersonRadius = 0.3f;
constexpr float kPersonHeight = 1.8f;
// The volume a car runs a person over through: wider than the capsule, so a
// car at speed meets it a step before it would meet the capsule. Trigger
// volumes keep clear of the ground (kLift): a volume resting in the street
// would be tested against it every step.
constexpr Vec3 kCarHitVolume{1.3f, 1.5f, 1.3f};
constexpr float kLift = 0.15f;
// People's roots (capsule and car-hit volume) and their reach volumes have
// layers of their own: roots do not pair with each other, reach volumes only
// with the player, so a crowd costs no pair tests among its members.
constexpr int kLayerPeople = kPeopleLayer;
constexpr int kLayerReach = 10;
constexpr int kLayerZones = 11;  // the city's trigger zones (CarNav, Save, Inter, Garage)
// Reach of a blow (round, so turning on the spot keeps the player inside)
// and the bump that makes a walker stumble.
constexpr float kReachRadius = 1.0f;
constexpr float kBumpRadius = 0.55f;
// Pedestrians keep off the roads until they go after the player.
constexpr int kPedestrianAreas = NavArea::Mask(NavArea::kWalkable) | NavArea::Mask(NavArea::kSidewalk) |
                                 NavArea::Mask(NavArea::kCrossing);

const std::array<Vec4, 5> kSkins{{{0.96f, 0.80f, 0.69f, 1}, {0.87f, 0.68f, 0.53f, 1}, {0.72f, 0.52f, 0.38f, 1},
                                  {0.55f, 0.38f, 0.26f, 1}, {0.36f, 0.24f, 0.16f, 1}}};
const std::array<Vec4, 8> kShirts{{{0.80f, 0.20f, 0.20f, 1}, {0.20f, 0.45f, 0.80f, 1}, {0.25f, 0.65f, 0.30f, 1},
                                   {0.90f, 0.80f, 0.30f, 1}, {0.90f, 0.90f, 0.90f, 1}, {0.20f, 0.20f, 0.22f, 1},
                                   {0.60f, 0.35f, 0.70f, 1}, {0.95f, 0.55f, 0.20f, 1}}};
const std::array<Vec4, 4> kTrousers{{{0.15f, 0.20f, 0.35f, 1}, {0.25f, 0.25f, 0.25f, 1}, {0.45f, 0.38f, 0.28f, 1},
                                     {0.10f, 0.10f, 0.10f, 1}}};

template <size_t N>
Vec4 Pick(const std::array<Vec4, N>& colours) {
  return colours[static_cast<size_t>(Random::Range(0, static_cast<int>(N)))];
}

// An accessory piece under `parent`, switched off until chosen.
Ref<GameObject> Piece(Transform& parent, const char* name, MeshPtr mesh, const Vec4& colour, const Vec3& at,
                      const Vec3& scale = Vec3(1.0f)) {
  GameObject& o = GameObject::Create(name, &parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale(scale);
  if (mesh) o.AddComponent<MeshRenderer>(std::move(mesh), Material::Make(name, colour));
  o.SetActive(false);
  return RefTo(&o);
}

void Accessories(ManAI& man, Transform& head, bool police) {
  const Vec4 dark{0.08f, 0.08f, 0.1f, 1};
  const Vec4 hair{0.2f, 0.13f, 0.08f, 1};
  if (police) {
    man.Headwear = {Piece(head, "PoliceCap", MeshBuilder::Cylinder(0.13f, 0.08f, 16), {0.1f, 0.15f, 0.35f, 1},
                          Vec3(0, 0.24f, 0))};
    man.Eyewear = {Piece(head, "NoGlasses", nullptr, dark, Vec3(0)),
                   Piece(head, "Shades", MeshBuilder::Box(Vec3(0.2f, 0.04f, 0.02f)), dark, Vec3(0, 0.15f, 0.11f))};
  } else {
    man.Headwear = {Piece(head, "Bare", nullptr, dark, Vec3(0)),
                    Piece(head, "Cap", MeshBuilder::Cylinder(0.125f, 0.07f, 16), Pick(kShirts), Vec3(0, 0.24f, 0)),
                    Piece(head, "Hat", MeshBuilder::Cylinder(0.1f, 0.16f, 16), dark, Vec3(0, 0.3f, 0)),
                    Piece(head, "Hair", MeshBuilder::Sphere(0.125f, 12, 8), hair, Vec3(0, 0.17f, -0.02f),
                          Vec3(1.0f, 0.7f, 1.0f))};
    man.Eyewear = {Piece(head, "NoGlasses", nullptr, dark, Vec3(0)),
                   Piece(head, "Glasses", MeshBuilder::Box(Vec3(0.2f, 0.035f, 0.02f)), dark, Vec3(0, 0.15f, 0.11f))};
  }
  man.Moustaches = {Piece(head, "Shaven", nullptr, dark, Vec3(0)),
                    Piece(head, "Moustache", MeshBuilder::Box(Vec3(0.08f, 0.02f, 0.02f)), hair, Vec3(0, 0.08f, 0.115f))};
  man.Beards = {Piece(head, "NoBeard", nullptr, dark, Vec3(0)),
                Piece(head, "Beard", MeshBuilder::Box(Vec3(0.16f, 0.08f, 0.06f)), hair, Vec3(0, 0.03f, 0.08f))};
}

void PoliceGear(ManAI& man, Transform& hand) {
  const Vec4 black{0.05f, 0.05f, 0.05f, 1};
  GameObject& bat = GameObject::Create("Bat", &hand);
  bat.transform().SetLocalPosition(Vec3(0, -0.05f, 0.25f));
  bat.transform().SetLocalEulerAngles(Vec3(80, 0, 0));
  bat.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(0.025f, 0.6f, 8), Material::Make("Bat", black));
  man.bat = RefTo(&bat);
  GameObject& pistol = GameObject::Create("Pistol", &hand);
  pistol.transform().SetLocalPosition(Vec3(0, -0.06f, 0.06f));
  pistol.AddComponent<MeshRenderer>(MeshBuilder::Box(Vec3(0.035f, 0.1f, 0.18f)), Material::Make("Pistol", black));
  pistol.SetActive(false);
  man.pistol = RefTo(&pistol);
  // The flash sits at the barrel's end: the pistol points along the hand's -y.
  GameObject& flash = GameObject::Create("Muzzle", &pistol.transform());
  flash.transform().SetLocalPosition(Vec3(0, -0.02f, 0.14f));
  auto flashMaterial = Material::Make("MuzzleFlash", Vec4(1.0f, 0.85f, 0.3f, 1));
  flash.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.05f, 8, 6), flashMaterial).castShadows = false;
  flash.SetActive(false);
  man.muzzle = RefTo(&flash);
}

// A round trigger volume with a PoliceTrigger: the player inside is in reach.
GameObject& ReachVolume(Transform& root, const char* name, float radius) {
  GameObject& o = GameObject::Create(name, &root);
  auto& volume = o.AddComponent<platform::physics::CapsuleCollider>();
  const float height = std::max(kPersonHeight - kLift, radius * 2.0f);
  volume.SetRadius(radius);
  volume.SetHeight(height);
  volume.SetCenter(Vec3(0, kLift + height * 0.5f, 0));
  volume.SetIsTrigger(true);
  o.AddComponent<PoliceTrigger>();
  o.SetLayer(kLayerReach);
  return o;
}

}  // namespace

GameObject& BuildPerson(PersonKind kind) {
  const bool police = kind == PersonKind::Police;
  GameObject& root = GameObject::Create(police ? "Police" : (kind == PersonKind::Pedestrian ? "Man" : "Extra"));
  root.SetTag("PPL");
  root.SetLayer(kLayerPeople);

  auto& agent = root.AddComponent<platform::navigation::NavAgent>();
  agent.radius = kPersonRadius;
  agent.height = kPersonHeight;
  agent.speed = 2.0f;
  agent.acceleration = 8.0f;
  agent.angularSpeed = 360.0f;
  agent.stoppingDistance = 0.3f;
  agent.areaMask = police ? NavArea::kAllAreas : kPedestrianAreas;

  auto& capsule = root.AddComponent<platform::physics::CapsuleCollider>();
  capsule.SetRadius(kPersonRadius);
  capsule.SetHeight(kPersonHeight);
  capsule.SetCenter(Vec3(0, kPersonHeight * 0.5f, 0));
  auto& carHit = root.AddComponent<platform::physics::BoxCollider>();
  carHit.SetSize(kCarHitVolume);
  carHit.SetCenter(Vec3(0, kLift + kCarHitVolume.y * 0.5f, 0));
  carHit.SetIsTrigger(true);

  root.AddComponent<platform::animation::Animator>().SetController(
      police ? people::PoliceController() : people::PedestrianController());
  auto& voice = root.AddComponent<platform::audio::AudioSource>();
  voice.spatialBlend = 1.0f;
  voice.minDistance = 2.0f;
  voice.maxDistance = 40.0f;

  PersonLook look;
  look.skin = Pick(kSkins);
  if (police) {
    look.shirt = {0.15f, 0.22f, 0.45f, 1};
    look.trousers = {0.08f, 0.1f, 0.2f, 1};
  } else {
    look.shirt = Pick(kShirts);
    look.trousers = Pick(kTrousers);
  }
  PersonBody body = BuildPersonBody(root, look);

  auto& man = root.AddComponent<ManAI>();
  man.rig = RefTo(body.rig);
  man.IsPolice = police;
  man.IsIdle = kind == PersonKind::IdleExtra;
  man.IsShopkeeper = kind == PersonKind::Shopkeeper;
  if (kind == PersonKind::Shopkeeper) man.walkSpeed = 0.0f;  // stands behind the counter
  if (police) {  // officers pursue at a run, their chase gait (their agent moves at walkSpeed)
    man.walkSpeed = 6.0f;
    man.runSpeed = 7.0f;
  }
  Accessories(man, *body.head, police);
  if (police) {
    PoliceGear(man, *body.handR);
    ReachVolume(root.transform(), "PoliceTrigger", kReachRadius);  // ManAI finds it as popoTrigger
  } else {
    // A walker bumped by the player stumbles; a fighter hits in its reach,
    // switched on when it turns on the player.
    ReachVolume(root.transform(), "BumpTrigger", kBumpRadius);
    GameObject& hit = ReachVolume(root.transform(), "HitTrigger", kReachRadius);
    hit.SetActive(false);
    man.hitTrigger = RefTo(&hit);
  }
  body.clothes->AddComponent<game::population::Culler>();
  // A body on the ground stays solid for the street and the cars but lets
  // looks and shots through: cash that falls behind it can still be seen
  // and picked up.
  body.rig->SetLayerRecursively(platform::physics::LayerMask::kIgnoreRaycastLayer);
  return root;
}

}  // namespace people

void SetUpPeopleLayers(Engine& engine) {
  auto& world = engine.System<platform::physics::PhysicsWorld>();
  using namespace people;
  world.SetLayerName(kLayerPeople, "People");
  world.SetLayerName(kLayerReach, "Reach");
  world.IgnoreLayerCollision(kLayerPeople, kLayerPeople);
  world.IgnoreLayerCollision(kLayerPeople, kLayerZones);
  const GameObject* player = engine.FindWithTag("Player");
  const int playerLayer = player ? player->layer() : 0;
  for (int layer = 0; layer < 32; ++layer) world.IgnoreLayerCollision(kLayerReach, layer, layer != playerLayer);
  // Their car-hit and reach volumes listen for cars and the player only:
  // the street and the buildings they walk past are not tested against them.
  world.IgnoreStaticSolids(kLayerPeople);
  world.IgnoreStaticSolids(kLayerReach);
}

void RegisterPeopleTemplates(Engine& engine) {
  if (!engine.FindTemplate(kManTemplate))
    engine.AddTemplate(kManTemplate, []() -> GameObject& { return people::BuildPerson(people::PersonKind::Pedestrian); });
  if (!engine.FindTemplate(kPoliceTemplate))
    engine.AddTemplate(kPoliceTemplate, []() -> GameObject& { return people::BuildPerson(people::PersonKind::Police); });
}

void BuildPopulation(GameObject& managers, const CityLayout& city) {
  Engine& engine = Engine::Current();
  RegisterPeopleTemplates(engine);
  SetUpPeopleLayers(engine);
  auto* ai = managers.GetComponent<game::population::AIManager>();
  if (!ai) {
    Log::Line("People: no AIManager on " + managers.name() + "; nobody placed");
    return;
  }
  ai->man = engine.FindTemplate(kManTemplate);
  ai->popo = engine.FindTemplate(kPoliceTemplate);
  ai->manTargets = city.manTargets;
  ai->manCount = city.manTargets.empty() ? 0 : people::kCityManCount;
  auto* fx = managers.GetComponent<game::world::FxManager>();
  if (!fx) fx = engine.FindObjectOfType<game::world::FxManager>();
  if (fx && fx->clotheTextures.empty()) fx->clotheTextures = people::OutfitTextures();

  for (const IdleSpot& spot : city.idleSpots) {
    GameObject& o = people::BuildPerson(people::PersonKind::IdleExtra);
    o.transform().SetPosition(spot.pose.position);
    o.transform().SetEulerAngles(Vec3(0, spot.pose.yaw, 0));
    auto* man = o.GetComponent<ManAI>();
    man->UseMobile = spot.kind == IdlePose::Phone;
    man->SitNAim = spot.kind == IdlePose::SitAim;
    man->Angry = spot.kind == IdlePose::Angry;
    man->danceId = spot.kind == IdlePose::Dance ? spot.danceId : 0;
    ai->idlePeople.push_back(RefTo(&o.transform()));
  }
  for (const CityPose& spot : city.shopkeeperSpots) {
    GameObject& o = people::BuildPerson(people::PersonKind::Shopkeeper);
    o.transform().SetPosition(spot.position);
    o.transform().SetEulerAngles(Vec3(0, spot.yaw, 0));
    ai->shopPeople.push_back(RefTo(&o.transform()));
  }
}

}  // namespace content
