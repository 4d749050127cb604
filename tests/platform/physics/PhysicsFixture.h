#pragma once
// Shared set-up for the physics tests: a TestWorld with helpers that build
// bodies and volumes, and a component that records the reports it gets.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

using platform::Quat;
using platform::Vec3;
using platform::core::GameObject;
namespace ph = platform::physics;

// Records every report as "<kind> <other object's name>".
class Recorder : public platform::core::Component {
 public:
  void OnTriggerEnter(ph::Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
  void OnTriggerExit(ph::Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
  void OnCollision(const ph::Collision& c) override {
    events.push_back("hit " + c.gameObject->name());
    last = c;
  }
  std::vector<std::string> events;
  ph::Collision last;
};

class PhysicsTest : public testing_support::TestWorld {
 protected:
  ph::PhysicsWorld& world() { return engine().System<ph::PhysicsWorld>(); }
  // Runs `n` frames of exactly one physics step each.
  void Physics(int n) { engine().StepFrames(n, engine().time().fixedDeltaTime); }

  GameObject& Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1.0f)) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(pos);
    o.AddComponent<ph::BoxCollider>().SetSize(size);
    return o;
  }
  GameObject& Trigger(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1.0f)) {
    GameObject& o = Box(name, pos, size);
    o.GetComponent<ph::BoxCollider>()->SetIsTrigger(true);
    return o;
  }
  // A dynamic box body.
  ph::Rigidbody& Body(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1.0f), float mass = 1.0f) {
    GameObject& o = Box(name, pos, size);
    auto& rb = o.AddComponent<ph::Rigidbody>();
    rb.SetMass(mass);
    return rb;
  }
};

}  // namespace physics_test
