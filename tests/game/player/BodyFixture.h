#pragma once
// The player's body built straight in a test engine: a ground plane, the
// body tagged "Player" with its capsule mover (gravity on), an animator whose
// looping walk clip carries the body forward at kWalkSpeed x "walkSpeed",
// the PlayerController, and the eye (camera with Look) under it. Optional
// pieces: the HUD display with a health bar and its own animator, the world
// managers, a ragdoll, car doors. Real engine, physics, animation, input.
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>

namespace body_test {

using namespace platform;
using namespace platform::core;

inline constexpr float kWalkSpeed = 3.0f;  // metres per second at "walkSpeed" 1
inline constexpr float kEyeHeight = 0.7f;

class BodyFixture : public testing_support::TestWorld {
 protected:
  BodyFixture() { input = &engine().System<input::InputSystem>().UseScripted(); }

  // Objects made while one lives get their creation hooks when it closes.
  struct Scope {
    explicit Scope(Engine& e) : e_(e) { e_.BeginConstruction(); }
    ~Scope() { e_.EndConstruction(); }
    Engine& e_;
  };

  static animation::ControllerPtr WalkController() {
    auto walk = std::make_shared<animation::AnimationClip>("Walk", 1.0f, true);
    walk->SetRootMotion(kWalkSpeed, "walkSpeed");
    auto c = std::make_shared<animation::AnimatorController>("TestBody");
    c->AddFloat("walkSpeed");
    c->AddBool("Aim");
    c->AddBool("ShowFx");
    c->AddState("Walk", walk);
    return c;
  }

  void MakeGround() {
    Scope scope(engine());
    auto& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    ground.AddComponent<physics::PlaneCollider>();
  }

  // The body standing on the ground at `at` (feet), facing +z.
  game::player::PlayerController& MakeBody(const Vec3& at = Vec3(0.0f)) {
    Scope scope(engine());
    auto& obj = GameObject::Create("Player");
    obj.SetTag("Player");
    obj.transform().SetPosition(at + Vec3(0, 0.95f, 0));
    auto& mover = obj.AddComponent<physics::CharacterMover>();
    mover.SetRadius(0.35f);
    mover.SetHeight(1.8f);
    mover.useGravity = true;
    obj.AddComponent<animation::Animator>().SetController(WalkController());
    auto& body = obj.AddComponent<game::player::PlayerController>();
    auto& eye = GameObject::Create("Eye", &obj.transform());
    eye.SetTag(render::kMainCameraTag);
    eye.transform().SetLocalPosition(Vec3(0, kEyeHeight, 0));
    eye.AddComponent<render::Camera>();
    eye.AddComponent<game::player::Look>();
    return body;
  }

  // The HUD display with a health bar and an animator declaring "Hurt" and
  // "GameOver"; the drive button hidden.
  game::ui::UIManager& MakeHud() {
    Scope scope(engine());
    auto& canvas = GameObject::Create("HUD");
    auto c = std::make_shared<animation::AnimatorController>("TestHud");
    c->AddTrigger("Hurt");
    c->AddTrigger("GameOver");
    c->AddState("Idle");
    canvas.AddComponent<animation::Animator>().SetController(c);
    auto& ui = canvas.AddComponent<game::ui::UIManager>();
    auto& bar = GameObject::Create("HealthBar", &canvas.transform());
    ui.healthBarImg = RefTo(&bar.AddComponent<platform::ui::Image>());
    auto& drive = GameObject::Create("DriveButton", &canvas.transform());
    drive.SetActive(false);
    ui.driveButton = RefTo(&drive);
    return ui;
  }

  game::world::GameManager& MakeGameManager() {
    Scope scope(engine());
    return GameObject::Create("GameManager").AddComponent<game::world::GameManager>();
  }

  game::world::ProgressManager& MakeProgress() {
    Scope scope(engine());
    return GameObject::Create("Boot").AddComponent<game::world::ProgressManager>();
  }

  // An inactive ragdoll with one root body, wired to `body`.
  GameObject& MakeRagdoll(game::player::PlayerController& body) {
    Scope scope(engine());
    auto& ragdoll = GameObject::Create("Ragdoll");
    auto& root = GameObject::Create("Torso", &ragdoll.transform());
    root.transform().SetLocalPosition(Vec3(0, 1.2f, 0));
    root.AddComponent<physics::SphereCollider>().SetRadius(0.25f);
    auto& rb = root.AddComponent<physics::Rigidbody>();
    auto& cam = GameObject::Create("RagdollCam", &ragdoll.transform());
    body.PlayerRagdoll = RefTo(&ragdoll.transform());
    body.ragdollCam = RefTo(&cam.transform());
    body.PlayerRoot = RefTo(&rb);
    ragdoll.SetActive(false);
    return ragdoll;
  }

  // A car root with a (disabled) MobileInputGet and a door trigger box
  // tagged "CDoor" centred at `door` with the given size.
  game::vehicles::MobileInputGet& MakeCar(const std::string& name, const Vec3& door, const Vec3& size) {
    Scope scope(engine());
    auto& car = GameObject::Create(name);
    car.transform().SetPosition(door + Vec3(0, 0, 3));
    auto& input = car.AddComponent<game::vehicles::MobileInputGet>();
    input.SetEnabled(false);
    auto& d = GameObject::Create(name + "Door", &car.transform());
    d.SetTag("CDoor");
    d.transform().SetPosition(door);
    auto& box = d.AddComponent<physics::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return input;
  }

  GameObject& MakeWall(const Vec3& centre, const Vec3& size) {
    Scope scope(engine());
    auto& wall = GameObject::Create("Wall");
    wall.transform().SetPosition(centre);
    wall.AddComponent<physics::BoxCollider>().SetSize(size);
    return wall;
  }

  input::ScriptedInput* input = nullptr;
};

}  // namespace body_test
