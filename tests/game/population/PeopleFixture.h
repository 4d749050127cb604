#pragma once
// A small scene for the people tests: the managers object (GameManager and
// AIManager), a player stand-in tagged "Player" with a capsule the greeting
// ray can meet, and test templates of a person and a police officer (agent,
// "PPL" capsule, an animation controller that declares every parameter and
// never consumes a trigger, an audio source, ManAI, one ragdoll body).
// On request the people also get their combat parts (the car-hit volume on
// the root, reach volumes with PoliceTrigger, police bat, pistol and muzzle)
// and a clothing mesh with its Culler.
#include "game/population/AIManager.h"
#include "game/population/Culler.h"
#include "game/population/ManAI.h"
#include "game/population/PoliceTrigger.h"
#include "game/world/GameManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <memory>
#include <string>

namespace people_test {

using game::population::AIManager;
using game::population::ManAI;
using platform::Vec3;
using platform::core::GameObject;

class PeopleWorld : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    using namespace platform::core;
    player = &GameObject::Create("Player Stand-in");
    player->SetTag("Player");
    auto& capsule = player->AddComponent<platform::physics::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    managers = &GameObject::Create("Managers");
    gm = &managers->AddComponent<game::world::GameManager>();
    ai = &managers->AddComponent<AIManager>();
    ai->manCount = 0;

    auto controller = std::make_shared<platform::animation::AnimatorController>("Test Person");
    for (const char* t : {"UseMobile", "SitNAim", "Angry", "Run1", "Run2", "Duck", "Fight", "Hi", "Tumble"})
      controller->AddTrigger(t);
    controller->AddInt("Dance").AddInt("Walk").AddBool("Stand").AddBool("HitPlayer");
    controller->AddState("Idle", std::make_shared<platform::animation::AnimationClip>("Idle", 1.0f, true));
    controller_ = controller;
    man = &engine().AddTemplate("Test Man", [this]() -> GameObject& { return BuildPerson(false); });
    popo = &engine().AddTemplate("Test Police", [this]() -> GameObject& { return BuildPerson(true); });
  }

  GameObject& BuildPerson(bool police) {
    GameObject& root = GameObject::Create(police ? "Police" : "Man");
    root.SetTag("PPL");
    auto& agent = root.AddComponent<platform::navigation::NavAgent>();
    agent.acceleration = 20.0f;
    auto& capsule = root.AddComponent<platform::physics::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    root.AddComponent<platform::animation::Animator>().SetController(controller_);
    root.AddComponent<platform::audio::AudioSource>();
    GameObject& rig = GameObject::Create("Rig", &root.transform());
    GameObject& hips = GameObject::Create("Hips", &rig.transform());
    hips.transform().SetLocalPosition({0, 1.0f, 0});
    hips.AddComponent<platform::physics::Rigidbody>();
    hips.AddComponent<platform::physics::BoxCollider>().SetSize({0.3f, 0.3f, 0.2f});
    auto& person = root.AddComponent<ManAI>();
    person.IsPolice = police;
    person.Randomise = false;
    person.rig = platform::core::RefTo(&rig);
    if (withCombatParts) AddCombatParts(person);
    if (withClothes) {
      GameObject& clothes = GameObject::Create("Clothes", &root.transform());
      clothes.transform().SetLocalPosition({0, 1.2f, 0});
      clothes.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Box({0.4f, 0.6f, 0.22f}),
                                                           platform::render::Material::Make("Shirt"));
      clothes.AddComponent<game::population::Culler>();
    }
    if (setup) setup(person);
    return root;
  }

  // A round trigger volume with a PoliceTrigger under `root`.
  static GameObject& Reach(GameObject& root, const char* name, float radius) {
    GameObject& o = GameObject::Create(name, &root.transform());
    auto& volume = o.AddComponent<platform::physics::CapsuleCollider>();
    volume.SetRadius(radius);
    volume.SetHeight(2.0f);
    volume.SetCenter({0, 0.9f, 0});
    volume.SetIsTrigger(true);
    o.AddComponent<game::population::PoliceTrigger>();
    return o;
  }

  static void AddCombatParts(ManAI& person) {
    using platform::core::RefTo;
    GameObject& root = person.gameObject();
    auto& carHit = root.AddComponent<platform::physics::BoxCollider>();
    carHit.SetSize({1.3f, 1.7f, 1.3f});
    carHit.SetCenter({0, 0.85f, 0});
    carHit.SetIsTrigger(true);
    if (person.IsPolice) {
      Reach(root, "PoliceTrigger", 1.0f);
      for (const char* part : {"Bat", "Pistol", "Muzzle"}) {
        GameObject& o = GameObject::Create(part, &root.transform());
        (part[0] == 'B' ? person.bat : part[0] == 'P' ? person.pistol : person.muzzle) = RefTo(&o);
        o.SetActive(part[0] == 'B');
      }
    } else {
      Reach(root, "BumpTrigger", 0.55f);
      GameObject& hit = Reach(root, "HitTrigger", 1.0f);
      hit.SetActive(false);
      person.hitTrigger = RefTo(&hit);
    }
  }

  // A flat walkable floor of `size` metres round the origin, baked.
  void BakeFloor(float size = 80.0f) {
    GameObject& ground = GameObject::Create("Ground");
    auto& box = ground.AddComponent<platform::physics::BoxCollider>();
    box.SetSize({size, 0.2f, size});
    box.SetCenter({0, -0.1f, 0});
    auto& surface = ground.AddComponent<platform::navigation::NavSurface>();
    surface.SetBox(Vec3(0, -0.1f, 0), Vec3(size, 0.2f, size));
    ASSERT_TRUE(engine().System<platform::navigation::NavMeshSystem>().Bake());
  }

  platform::core::Transform& AddTarget(const Vec3& p) {
    GameObject& o = GameObject::Create("ManTarget " + std::to_string(ai->manTargets.size()));
    o.transform().SetPosition(p);
    ai->manTargets.push_back(platform::core::RefTo(&o.transform()));
    return o.transform();
  }

  // A person from the test template at `at`, facing +z.
  ManAI& Spawn(const Vec3& at, bool police = false) {
    GameObject* o = platform::core::Instantiate(police ? popo : man, at, platform::Quat(1, 0, 0, 0));
    return *o->GetComponent<ManAI>();
  }

  GameObject* player = nullptr;
  GameObject* managers = nullptr;
  game::world::GameManager* gm = nullptr;
  AIManager* ai = nullptr;
  const platform::core::Template* man = nullptr;
  const platform::core::Template* popo = nullptr;
  // Applied to every person the templates build, before its hooks run.
  std::function<void(ManAI&)> setup;
  bool withCombatParts = false;
  bool withClothes = false;

 private:
  platform::animation::ControllerPtr controller_;
};

}  // namespace people_test
