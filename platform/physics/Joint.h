#pragma once
// Base of the ragdoll joints. A joint ties the Rigidbody on its own object
// to `connectedBody` (or to a fixed point in the world when that is empty)
// at `anchor` (a point in the object's local axes), about `axis` (local).
// It is built when both bodies are in the world and rebuilt whenever one of
// them re-enters it; the two bodies never collide with each other unless
// `enableCollision` is set. Hooks: OnEnable / OnDisable.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::physics {

class Rigidbody;
namespace internal {
struct JointSlot;
class WorldImpl;
}  // namespace internal

enum class JointKind { Hinge, ConeTwist };

class Joint : public core::Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(const Vec3& local);
  Vec3 axis() const { return axis_; }
  void SetAxis(const Vec3& local);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  // True while the joint holds in the world.
  bool isBuilt() const;

  virtual JointKind kind() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

 protected:
  Joint() = default;
  void Changed();

 private:
  friend class internal::WorldImpl;
  core::Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  bool enableCollision_ = false;
  internal::JointSlot* slot_ = nullptr;
};

}  // namespace platform::physics
