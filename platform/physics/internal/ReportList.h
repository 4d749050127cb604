#pragma once
// The records behind trigger and collision reports (WorldReports.cpp): the
// pairs found after a step, a report held until delivery, and ReportList,
// the reports waiting for delivery in storage kept from step to step (Clear()
// lets go of what the reports hold alive but keeps every entry and the room
// of its lists, so a steady stream of reports allocates nothing).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform::core {
class GameObject;
class Component;
}  // namespace platform::core

namespace platform::physics {
class Collider;
class Rigidbody;
}  // namespace platform::physics

namespace platform::physics::internal {

// One report pair (colliders ordered by creation sequence).
struct PairRecord {
  uint64_t keyA = 0, keyB = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool operator<(const PairRecord& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
  bool SameKey(const PairRecord& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

struct ContactRecord : PairRecord {
  Vec3 point{0.0f};
  Vec3 normalOnB{0.0f};  // from b towards a
  float impulse = 0.0f;
};

// A report held until delivery; the holders keep both sides alive.
struct PendingReport {
  enum Kind { kEnter, kExit, kCollision } kind = kEnter;
  std::shared_ptr<core::Component> holdA, holdB;
  std::shared_ptr<core::GameObject> objA, objB;          // owners of the attached bodies
  std::vector<std::shared_ptr<core::GameObject>> chain;  // both objects and their parents
  Collider* a = nullptr;
  Collider* b = nullptr;
  Rigidbody* bodyA = nullptr;
  Rigidbody* bodyB = nullptr;
  ContactRecord contact;
  Vec3 velocityA{0.0f}, velocityB{0.0f};
};

class ReportList {
 public:
  // A cleared entry at the end.
  PendingReport& Add() {
    if (size_ == items_.size()) items_.emplace_back();
    return items_[size_++];
  }
  // Copies of `other`'s reports at the end (`other` keeps its own).
  void Append(const ReportList& other) {
    for (size_t i = 0; i < other.size_; ++i) Add() = other.items_[i];
  }
  void Clear() {
    for (size_t i = 0; i < size_; ++i) {
      PendingReport& r = items_[i];
      r.holdA.reset();
      r.holdB.reset();
      r.objA.reset();
      r.objB.reset();
      r.chain.clear();
    }
    size_ = 0;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  PendingReport& operator[](size_t i) { return items_[i]; }

 private:
  std::vector<PendingReport> items_;
  size_t size_ = 0;
};

}  // namespace platform::physics::internal
