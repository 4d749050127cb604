/*
 * Checks how transforms in a parent chain work out their world poses and how they report changes.
 * The short tests compare positions, directions and angles with values worked out by hand, while
 * the long one makes random changes and compares the cached results with a plain model. Change
 * reporting has three forms: a stamp on each transform, watch keys that hold for one epoch, and a
 * move log kept by the engine. Watch state is reached through static functions, so a test begins
 * its own epoch before it watches anything. The move log depends on pose reads, so the order of
 * reads and moves matters there.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <vector>

using namespace platform;
using namespace platform::core;

namespace {

class Transforms : public testing_support::TestWorld {};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, ParentingKeepsOrResetsTheWorldPose) {
  auto& parent = GameObject::Create("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  auto& a = GameObject::Create("a");
  a.transform().SetPosition({0, 0, 5});
  // With true the world pose stays, so the local values must cancel the parent's: under a parent
  // scaled by 2, a world scale of 1 needs a local scale of 0.5.
  a.transform().SetParent(&parent.transform(), true);
  ExpectNear(a.transform().position(), {0, 0, 5});
  ExpectNear(a.transform().lossyScale(), {1, 1, 1});
  auto& b = GameObject::Create("b");
  b.transform().SetPosition({0, 0, 1});
  b.transform().SetParent(&parent.transform(), false);
  // Local (0,0,1) scaled by 2 and turned 90 degrees: +z becomes +x.
  ExpectNear(b.transform().position(), {12, 0, 0});
  // The parent moves from x 10 to 0 and keeps its turn and scale, so the child's x goes from 12 to
  // 2.
  parent.transform().SetPosition({0, 0, 0});
  ExpectNear(b.transform().position(), {2, 0, 0});
}

TEST_F(Transforms, EulerAnglesRoundTripInDegrees) {
  auto& o = GameObject::Create("o");
  // The rotations are compared, not the angles, because different Euler triples can describe the
  // same rotation.
  for (Vec3 e : {Vec3(0, 90, 0), Vec3(30, 45, 10), Vec3(350, 200, 5), Vec3(80, 0, 0)}) {
    o.transform().SetEulerAngles(e);
    Quat back = QuatFromEuler(o.transform().eulerAngles());
    EXPECT_LT(AngleBetween(back, o.transform().rotation()), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});
  ExpectNear(o.transform().right(), {0, 0, -1});
  // Angles read back in the positive range, so -10 comes back as 350.
  o.transform().SetEulerAngles({-10, 0, 0});
  EXPECT_NEAR(o.transform().eulerAngles().x, 350.0f, 1e-3);
  EXPECT_GT(o.transform().forward().y, 0.0f) << "negative pitch looks up";
}

TEST_F(Transforms, LookAtRotateAndPointConversions) {
  auto& o = GameObject::Create("o");
  o.transform().SetPosition({1, 2, 3});
  // The target minus the position is (0,0,7), so forward is +z; the next target gives (-6,0,0), so
  // forward is -x.
  o.transform().LookAt({1, 2, 10});
  ExpectNear(o.transform().forward(), {0, 0, 1});
  o.transform().LookAt({-5, 2, 3});
  ExpectNear(o.transform().forward(), {-1, 0, 0});
  ExpectNear(o.transform().InverseTransformPoint(o.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
  // This quaternion is the identity, with w first. The quarter turn about y takes +z to +x, so
  // moving 2 along the object's own z changes x from 1 to 3.
  o.transform().SetRotation(Quat(1, 0, 0, 0));
  o.transform().Rotate(Vec3(0, 1, 0), 90.0f);
  ExpectNear(o.transform().forward(), {1, 0, 0});
  o.transform().Translate({0, 0, 2});
  ExpectNear(o.transform().position(), {3, 2, 3});
}

TEST_F(Transforms, ChangeStampGrowsWhenAParentMoves) {
  auto& p = GameObject::Create("p");
  auto& c = GameObject::Create("c", &p.transform());
  // Only the parent is changed after this read, so the child's stamp has to grow although its
  // local values stay the same.
  uint64_t before = c.transform().changeStamp();
  p.transform().SetPosition({1, 0, 0});
  EXPECT_GT(c.transform().changeStamp(), before);
}

// A forest of transforms changed at random (local and world sets,
// reparenting), with poses and stamps read at random in between, against a
// model that derives every world matrix from the local values: the cached
// poses match, a stamp grows exactly when the pose of that transform or of a
// parent changed since it was last read (also when it was read while stale),
// every change reaching a watched transform is counted once, and a watched
// transform's key is in the list of watched moves, once, exactly when a
// change reached it since the list was last taken.
TEST_F(Transforms, CachedPosesStampsAndWatchCountsFollowEveryChange) {
  constexpr int kCount = 24;
  RandomGenerator random(kSeed);
  std::vector<Transform*> nodes;
  for (int i = 0; i < kCount; ++i) {
    // Integer ranges leave out the upper bound, so the parent is always a node made earlier, and
    // later calls with kCount give valid indexes. A draw of 0 out of four makes a root.
    Transform* parent = i > 0 && random.Range(0, 4) != 0 ? nodes[static_cast<size_t>(random.Range(0, i))] : nullptr;
    nodes.push_back(&GameObject::Create("n" + std::to_string(i), parent).transform());
  }
  auto index = [&](const Transform* t) {
    return static_cast<size_t>(std::find(nodes.begin(), nodes.end(), t) - nodes.begin());
  };
  // The lambda takes itself as an argument so that it can recurse. It multiplies local matrices up
  // to the root and reads no cached pose, which keeps the model independent of what it checks.
  auto modelWorld = [&](auto&& self, const Transform& t) -> Mat4 {
    Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1.0f), t.localScale());
    return t.parent() ? self(self, *t.parent()) * local : local;
  };
  std::vector<uint64_t> seenStamp(kCount);
  std::vector<bool> movedSinceSeen(kCount, false);
  // These first reads set the baseline; without them the flags below, which all start false, would
  // not describe changes since the last read.
  for (int i = 0; i < kCount; ++i) seenStamp[static_cast<size_t>(i)] = nodes[static_cast<size_t>(i)]->changeStamp();
  uint64_t epoch = Transform::NewWatchEpoch();
  std::vector<bool> watched(kCount, false);
  for (int i = 0; i < kCount; ++i)
    if (random.Range(0, 3) == 0) {
      watched[static_cast<size_t>(i)] = true;
      // Keys start at 1 because WatchKey gives 0 for a transform that is not watched in the epoch.
      nodes[static_cast<size_t>(i)]->Watch(epoch, 0, static_cast<uint32_t>(i + 1));
    }
  // The counter may already hold earlier changes, so the test compares only the difference from
  // this value.
  const uint64_t countedBefore = Transform::WatchedChanges(0);
  uint64_t expectedCounted = 0;
  std::vector<bool> movedSinceTaken(kCount, false);
  std::vector<uint32_t> taken;
  // Empties the watched list and compares it with the model. Sorting makes the order of the moves
  // irrelevant, while a key listed twice still fails the comparison. The flags are then cleared,
  // so the next call covers only later changes.
  auto checkTaken = [&](int step) {
    Transform::TakeWatchedMoves(taken);
    std::vector<uint32_t> expected;
    for (int i = 0; i < kCount; ++i)
      if (movedSinceTaken[static_cast<size_t>(i)]) expected.push_back(static_cast<uint32_t>(i + 1));
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, expected) << "step " << step;
    std::fill(movedSinceTaken.begin(), movedSinceTaken.end(), false);
    EXPECT_TRUE(Transform::WatchedMoves().empty());
  };

  for (int step = 0; step < 600; ++step) {
    Transform& t = *nodes[static_cast<size_t>(random.Range(0, kCount))];
    Vec3 v(random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f));
    bool changed = true;
    switch (random.Range(0, 6)) {
      case 0:
        t.SetLocalPosition(v);
        break;
      case 1:
        t.SetLocalRotation(QuatFromEuler(v * 30.0f));
        break;
      case 2:
        // Scales stay between 0.5 and 1.5, away from zero, so a parent's matrix can be inverted
        // when a world pose is set or kept.
        t.SetLocalScale(glm::abs(v) * 0.2f + Vec3(0.5f));
        break;
      case 3:
        t.SetPositionAndRotation(v, QuatFromEuler(v * 10.0f));
        break;
      case 4:
        t.SetPosition(v);
        break;
      default: {
        Transform* parent = random.Range(0, 4) == 0 ? nullptr : nodes[static_cast<size_t>(random.Range(0, kCount))];
        // Worked out before SetParent, while the old parent can still be read. The same parent
        // again, or one inside this transform's own subtree, must change nothing. Any other new
        // parent counts as a change, even when the world pose is kept.
        changed = parent != t.parent() && !(parent && parent->IsChildOf(t));
        t.SetParent(parent, random.Range(0, 2) == 0);
      }
    }
    // IsChildOf is also true for the transform itself, so this marks the changed node and
    // everything below it. The counter grows with each change, while the flag for the list only
    // says that at least one happened.
    if (changed)
      for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->IsChildOf(t)) {
          movedSinceSeen[i] = true;
          if (watched[i]) {
            ++expectedCounted;
            movedSinceTaken[i] = true;
          }
        }
    if (random.Range(0, 8) == 0) checkTaken(step);
    // Read a few stamps and poses, in any order: some parts stay stale for
    // many changes, some are refreshed from below, some from above.
    for (int reads = random.Range(0, 6); reads > 0; --reads) {
      Transform& r = *nodes[static_cast<size_t>(random.Range(0, kCount))];
      size_t i = index(&r);
      // The stamp is read before the pose, so it is also tested on a stale transform, and the
      // check below can show that reading the pose leaves it alone.
      uint64_t stamp = r.changeStamp();
      if (movedSinceSeen[i])
        EXPECT_GT(stamp, seenStamp[i]) << "step " << step << ", transform " << i;
      else
        EXPECT_EQ(stamp, seenStamp[i]) << "step " << step << ", transform " << i;
      seenStamp[i] = stamp;
      movedSinceSeen[i] = false;
      if (random.Range(0, 2) == 0) {
        Mat4 expected = modelWorld(modelWorld, r);
        Mat4 cached = r.localToWorldMatrix();
        // The tolerance grows with the value: for an expected 9 it is 0.01. The fourth row is
        // skipped because it is the same in every such matrix.
        for (int c = 0; c < 4; ++c)
          for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(cached[c][k], expected[c][k], 1e-3f * (1.0f + std::abs(expected[c][k])))
                << "step " << step << ", transform " << i;
        EXPECT_EQ(r.changeStamp(), stamp) << "reading the pose leaves the stamp";
      }
    }
  }
  EXPECT_EQ(Transform::WatchedChanges(0) - countedBefore, expectedCounted);
  checkTaken(600);
  // A transform watched again in the same epoch keeps its first key; a new
  // epoch forgets the list and the keys.
  Transform& first = GameObject::Create("fresh").transform();
  first.Watch(epoch, 0, 99);
  first.Watch(epoch, 1, 77);
  EXPECT_EQ(first.WatchKey(epoch), 99u);
  first.SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
  // The list was emptied just before and this transform has no children, so its first key is the
  // only entry.
  EXPECT_EQ(Transform::WatchedMoves(), std::vector<uint32_t>{99u});
  const uint64_t next = Transform::NewWatchEpoch();
  EXPECT_TRUE(Transform::WatchedMoves().empty());
  EXPECT_EQ(first.WatchKey(next), 0u);
  first.SetLocalPosition(Vec3(3.0f, 2.0f, 1.0f));
  EXPECT_TRUE(Transform::WatchedMoves().empty());
}

// A tracked transform logs its key when a change makes its current pose stale, then stays silent
// until the pose is read again. Key 0 turns tracking off.
TEST_F(Transforms, TrackedTransformsLogTheMoveThatFindsTheirPoseCurrent) {
  auto& p = GameObject::Create("p");
  auto& c = GameObject::Create("c", &p.transform());
  auto& g = GameObject::Create("g", &c.transform());
  auto& loose = GameObject::Create("loose");
  p.transform().TrackMoves(1);
  c.transform().TrackMoves(2);
  // Reading the grandchild's pose also brings the child and the parent up to date, so both can log
  // their next move. The log is cleared afterwards to start empty.
  g.transform().position();
  loose.transform().position();
  TransformMoveLog& moves = engine().transformMoves();
  moves.Clear();
  auto logged = [&] { return moves.keys(); };

  p.transform().SetPosition({1, 0, 0});
  EXPECT_EQ(logged(), (std::vector<uint32_t>{1, 2})) << "the parent and the child below it";
  p.transform().SetPosition({2, 0, 0});
  c.transform().SetLocalPosition({0, 1, 0});
  EXPECT_EQ(logged(), (std::vector<uint32_t>{1, 2})) << "stale poses log nothing more";
  c.transform().position();  // makes the child and its parent current
  // The child's own move logs 2 and leaves it stale, so the parent's move after it adds only 1.
  c.transform().SetLocalPosition({0, 2, 0});
  p.transform().SetPosition({3, 0, 0});
  EXPECT_EQ(logged(), (std::vector<uint32_t>{1, 2, 2, 1}));
  loose.transform().SetPosition({1, 1, 1});
  // This read makes the parent and child current again. The grandchild has no key, so its own move
  // adds nothing.
  g.transform().position();
  g.transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(logged().size(), 4u) << "untracked transforms log nothing";
  p.transform().position();
  p.transform().TrackMoves(0);
  // The child is still current from the grandchild's read, so this move logs 2 once; the parent's
  // key is now 0.
  p.transform().SetPosition({4, 0, 0});
  EXPECT_EQ(logged(), (std::vector<uint32_t>{1, 2, 2, 1, 2})) << "no longer the parent, still its tracked child";
}

TEST_F(Transforms, ParentingIntoOwnChildIsRefused) {
  auto& p = GameObject::Create("p");
  auto& c = GameObject::Create("c", &p.transform());
  // Accepting this would close a loop, and a walk up the parents would never end.
  p.transform().SetParent(&c.transform());
  EXPECT_EQ(p.transform().parent(), nullptr);
  EXPECT_EQ(c.transform().parent(), &p.transform());
}

}  // namespace
