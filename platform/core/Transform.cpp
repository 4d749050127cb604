/*
 * Keeps a tree of poses that are worked out lazily. A setter writes local values and calls
 * Invalidate, which takes a new stamp and marks the subtree stale through ParentMoved; a world
 * read goes through Refresh, which brings the parents up to date before rebuilding the cached
 * pose. World setters convert into the parent's space and then take the same path. The marking
 * walk also feeds the watch counters and list, shared by all transforms, and the engine's move
 * log. A follower takes an epoch from NewWatchEpoch, then passes it to Watch.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform::core {
namespace {
// The first stamp handed out is 1, so an ownStamp_ of 0 means no change yet.
uint64_t stampCounter = 0;
uint64_t NextStamp() {
  return ++stampCounter;
}
uint64_t watchEpoch = 0;
uint64_t watchedChanges[2] = {0, 0};
// Starts at 1, so a transform whose watchLoggedRound_ is still 0 counts as not yet logged.
uint64_t watchRound = 1;
std::vector<uint32_t> watchedMoves;
}  // namespace

uint64_t Transform::LatestStamp() {
  return stampCounter;
}
// The change counters are not reset here, so a follower compares them with values it read earlier,
// not with 0.
uint64_t Transform::NewWatchEpoch() {
  watchedMoves.clear();
  ++watchRound;
  return ++watchEpoch;
}
uint64_t Transform::WatchEpoch() {
  return watchEpoch;
}
uint64_t Transform::WatchedChanges(int group) {
  // The mask keeps the index inside the two counters: group 2 lands in 0, group 3 in 1.
  return watchedChanges[group & 1];
}

const std::vector<uint32_t>& Transform::WatchedMoves() {
  return watchedMoves;
}

void Transform::TakeWatchedMoves(std::vector<uint32_t>& out) {
  out.clear();
  // The caller's emptied buffer becomes the next list, so its storage is reused.
  out.swap(watchedMoves);
  // Without a new round, transforms logged before would not add their keys again.
  ++watchRound;
}

// The first key other than 0 stays for the epoch, while the group of the latest call wins.
void Transform::Watch(uint64_t epoch, int group, uint32_t key) {
  if (watchEpoch_ != epoch) {
    watchKey_ = 0;
    watchLoggedRound_ = 0;
  }
  if (watchKey_ == 0) watchKey_ = key;
  watchEpoch_ = epoch;
  watchGroup_ = group & 1;
  // Stopping at the first marked ancestor is enough, because those above it are marked too;
  // SetParent keeps this true when a subtree moves.
  for (Transform* t = this; t && t->watchedBelowEpoch_ != epoch; t = t->parent_) t->watchedBelowEpoch_ = epoch;
}

// Three changes between two takes raise the counter by 3 but push the key once.
void Transform::CountWatchedChange() {
  ++watchedChanges[watchGroup_];
  if (watchKey_ != 0 && watchLoggedRound_ != watchRound) {
    watchLoggedRound_ = watchRound;
    watchedMoves.push_back(watchKey_);
  }
}

void Transform::Invalidate() {
  // Taken even when the transform is already stale, since StaleStamp reads it without a Refresh.
  ownStamp_ = NextStamp();
  if (watchEpoch_ == watchEpoch) CountWatchedChange();
  bool wasStale = dirty_;
  dirty_ = true;
  if (!wasStale) NoteMoved();
  // Below a stale transform everything is stale already; only watched parts
  // need the visit, to be counted.
  if (wasStale && watchedBelowEpoch_ != watchEpoch) return;
  for (Transform* c : children_) c->ParentMoved();
}

// Leaves ownStamp_ alone: the parent's newer stamp reaches this transform through Refresh or
// StaleStamp.
void Transform::ParentMoved() {
  if (dirty_ && watchedBelowEpoch_ != watchEpoch) return;
  if (!dirty_) NoteMoved();
  dirty_ = true;
  if (watchEpoch_ == watchEpoch) CountWatchedChange();
  for (Transform* c : children_) c->ParentMoved();
}

void Transform::TrackMoves(uint32_t key) {
  moveKey_ = key;
  // Key 0 drops the log pointer, which turns NoteMoved into a no-op.
  moveLog_ = key != 0 ? &owner_->engine_->transformMoves() : nullptr;
}

void Transform::NoteMoved() {
  if (moveLog_) moveLog_->Add(moveKey_);
}

// Climbs through stale parents until a current one gives its cached stamp, building no matrices.
// With ownStamp_ 5 and a parent at 9 the result is 9.
uint64_t Transform::StaleStamp() const {
  uint64_t parentStamp = parent_ ? parent_->changeStamp() : 0;
  return std::max(ownStamp_, parentStamp);
}

void Transform::Refresh() const {
  if (!dirty_) return;
  // Applied right to left: scale, then rotation, then translation.
  Mat4 local =
      glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  if (parent_) {
    // This call refreshes the parent, so it must come before parent_->stamp_ is read directly
    // below. It also ensures that a current transform has current parents.
    world_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    stamp_ = std::max(ownStamp_, parent_->stamp_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    stamp_ = ownStamp_;
  }
  dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}

Vec3 Transform::position() const {
  Refresh();
  return Vec3(world_[3]);
}

Quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

// Multiplies local scales up the chain axis by axis, ignoring the rotations between them; nothing
// is cached.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Invalidate();
}

void Transform::SetPosition(const Vec3& p) {
  // With an unrotated parent at (10,0,0) and scale 2, a world p of (14,0,0) becomes the local
  // (2,0,0).
  localPosition_ = parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)) : p;
  Invalidate();
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Invalidate();
}

// Both values are written before a single Invalidate, so a watched transform counts one change
// instead of two.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    localPosition_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f));
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  Invalidate();
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat q = QuatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  // A zero axis cannot be normalized, so the call does nothing.
  if (glm::length(axis) < 1e-6f) return;
  Quat q = glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

// In Self space the offset is rotated but not scaled: (0,0,1) moves one world unit forward even at
// scale 2.
void Transform::Translate(const Vec3& offset, Space space) {
  if (space == Space::Self)
    SetPosition(position() + rotation() * offset);
  else
    SetPosition(position() + offset);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}

// The w of 0 drops the translation; rotation and scale still apply.
Vec3 Transform::TransformVector(const Vec3& v) const {
  return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Takes the first live child matching each name and does not go back to try a later sibling of the
// same name. An empty path returns this transform, and "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (!c->owner_->IsDestroyed() && c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// The climb starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Needs this transform to be in the parent's list, which SetParent ensures by changing parent_
  // and the list together.
  s.erase(std::find(s.begin(), s.end(), this));
  s.push_back(this);
}

// Does not invalidate the cached pose; SetParent does so once the new parent and local values are
// in place.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a loop
  // The world pose is read before the parent changes, while it can still be derived from the old
  // one.
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // A watched subtree must mark its new ancestors, or their walks could stop early at a stale part
  // and miss it.
  if (parent_ && watchedBelowEpoch_ == watchEpoch)
    for (Transform* t = parent_; t && t->watchedBelowEpoch_ != watchEpoch; t = t->parent_)
      t->watchedBelowEpoch_ = watchEpoch;
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * r);
      Vec3 ps = parent_->lossyScale();
      // Divides per axis: a world scale of 6 under a parent scale of 2 gives 3. A parent scale of
      // 0 keeps the world value, avoiding a division by zero.
      localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
    } else {
      localPosition_ = p;
      localRotation_ = r;
      localScale_ = s;
    }
  }
  // The position() call above left this pose current, so this logs the move for a tracked
  // transform and visits the children even if it was stale on entry.
  Invalidate();
  owner_->RefreshActiveInHierarchy();
}

}  // namespace platform::core
