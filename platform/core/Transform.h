#pragma once
// Position, rotation and scale of a GameObject and its place in the
// hierarchy. World values are derived from the parents on demand and cached;
// `changeStamp()` grows whenever the world pose of this transform changes
// (its own or any parent's), so followers such as kinematic bodies can tell.
// A change marks the subtree below stale only down to the parts already
// stale (their own stamps follow their parents' when read), so changing a
// chain of parts one after another costs one walk of it, not one per part.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::core {

class GameObject;
class TransformMoveLog;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  template <class T>
  Ref<T> MakeRef();

  // Hierarchy. `worldPositionStays` keeps the world pose; otherwise the
  // local values are kept and the world pose follows the new parent.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();

  // Local pose.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f)); }

  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void Translate(const Vec3& offset, Space space = Space::Self);

  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  uint64_t changeStamp() const { return dirty_ ? StaleStamp() : stamp_; }
  // The newest stamp given to any transform: unchanged means nothing moved.
  static uint64_t LatestStamp();

  // Watching: a follower (the physics world) marks the transforms it
  // relies on with a fresh epoch and one of two groups; while the epoch is
  // the newest, every change of a marked transform's world pose counts in
  // WatchedChanges(group), so the follower can tell that none of them moved
  // without visiting them. A newer epoch ends every older watch.
  // A watch may carry a key other than 0 (the follower's own): the first
  // change of such a transform after the follower last took the list adds
  // the key to WatchedMoves(), so the follower can visit only what moved.
  // A transform keeps the key it was first given in an epoch (several
  // followers' records may share it); a new epoch empties the list.
  static uint64_t NewWatchEpoch();
  static uint64_t WatchEpoch();
  static uint64_t WatchedChanges(int group);
  void Watch(uint64_t epoch, int group, uint32_t key = 0);
  // The key of this transform's watch in `epoch`, 0 when none.
  uint32_t WatchKey(uint64_t epoch) const { return watchEpoch_ == epoch ? watchKey_ : 0; }
  // Keys of the watched transforms changed since the last TakeWatchedMoves
  // (each once); TakeWatchedMoves swaps them into `out` (emptied first) and
  // starts a new list.
  static const std::vector<uint32_t>& WatchedMoves();
  static void TakeWatchedMoves(std::vector<uint32_t>& out);

  // Move tracking (TransformMoveLog.h): with a key other than 0, the first
  // change that finds this transform's world pose current adds the key to
  // its engine's transform move log.
  void TrackMoves(uint32_t key);
  uint32_t moveKey() const { return moveKey_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class ObjectRegistry;
  // This transform's own values or parent changed.
  void Invalidate();
  // A parent's world pose changed: marks the stale parts and counts the
  // watched ones below.
  void ParentMoved();
  void Refresh() const;
  uint64_t StaleStamp() const;
  void NoteMoved();
  void CountWatchedChange();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};

  // Stale: world_, worldRotation_ and stamp_ wait for Refresh. A stale
  // transform's children are all stale too.
  mutable bool dirty_ = true;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  uint64_t ownStamp_ = 0;       // the last change of the local values or the parent
  mutable uint64_t stamp_ = 0;  // the world stamp: the newest ownStamp_ up the chain
  uint64_t watchEpoch_ = 0;
  uint64_t watchedBelowEpoch_ = 0;  // this one or a descendant is watched in that epoch
  int watchGroup_ = 0;
  uint32_t watchKey_ = 0;
  uint64_t watchLoggedRound_ = 0;  // the round of WatchedMoves() it was added in
  uint32_t moveKey_ = 0;
  TransformMoveLog* moveLog_ = nullptr;  // the engine's, while tracked
};

}  // namespace platform::core
