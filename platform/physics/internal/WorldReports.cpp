// WorldImpl: trigger enter / exit and collision reports, after each step.
// The rules are written down in platform/physics/README.md.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics::internal {

namespace {

// Points no farther apart than this count as touching (solid pairs).
constexpr float kTouchDistance = 0.01f;

PairRecord Ordered(Collider* a, Collider* b) {
  PairRecord r;
  // Sorting by creation sequence gives a pair one key whichever way Bullet lists it: sequences 7
  // and 3 become keyA 3, keyB 7.
  if (a->creationSequence() > b->creationSequence()) std::swap(a, b);
  r.a = a;
  r.b = b;
  r.keyA = a->creationSequence();
  r.keyB = b->creationSequence();
  return r;
}

// Keeps an object and its parents alive until the report is delivered.
void HoldChain(std::vector<std::shared_ptr<core::GameObject>>& out, core::GameObject& o) {
  for (core::Transform* t = &o.transform(); t; t = t->parent()) out.push_back(t->gameObject().shared_from_this());
}

// `comps` is kept storage for the receivers' list: a receiver may add or
// remove components, so delivery walks a copy.
template <class Fn>
void ForEachReceiver(core::GameObject& self, core::GameObject* bodyOwner,
                     std::vector<std::shared_ptr<core::Component>>& comps, Fn&& fn) {
  // A collider on a child object is heard by its own object and by the body's; when both are one
  // object it is told once.
  core::GameObject* objects[2] = {&self, bodyOwner && bodyOwner != &self ? bodyOwner : nullptr};
  for (core::GameObject* o : objects) {
    if (!o || o->IsDestroyed()) continue;
    comps.assign(o->components().begin(), o->components().end());
    for (auto& c : comps)
      if (!c->IsDestroyed() && c->isActiveAndEnabled()) fn(*c);
  }
  // Lets go of the components but keeps the list's storage.
  comps.clear();
}

}  // namespace

// Takes down what delivery needs while it is still known: the attached bodies and their objects,
// plus shared handles, since a receiver may destroy or detach either collider before its report
// comes up.
void WorldImpl::MakePending(PendingReport& r, PendingReport::Kind kind, Collider* a, Collider* b) {
  r.kind = kind;
  r.a = a;
  r.b = b;
  r.holdA = a->MakeRef<core::Component>().weak().lock();
  r.holdB = b->MakeRef<core::Component>().weak().lock();
  r.bodyA = a->slot_ ? a->slot_->attached : nullptr;
  r.bodyB = b->slot_ ? b->slot_->attached : nullptr;
  r.objA = r.bodyA ? r.bodyA->gameObject().shared_from_this() : nullptr;
  r.objB = r.bodyB ? r.bodyB->gameObject().shared_from_this() : nullptr;
  HoldChain(r.chain, a->gameObject());
  HoldChain(r.chain, b->gameObject());
}

// Ends the collider's pairs at once. Removing them from triggerPairs keeps Report from finding the
// same exit a second time, and remove_if leaves the rest in sorted order, which its set
// differences need. Contacts go without a report, so touching again later counts as a new
// collision.
void WorldImpl::QueueExitsFor(Collider& c) {
  if (!unloading) {
    for (const PairRecord& p : triggerPairs) {
      if (p.a != &c && p.b != &c) continue;
      MakePending(queuedExits.Add(), PendingReport::kExit, p.a, p.b);
    }
  }
  triggerPairs.erase(std::remove_if(triggerPairs.begin(), triggerPairs.end(),
                                    [&](const PairRecord& p) { return p.a == &c || p.b == &c; }),
                     triggerPairs.end());
  contactPairs.erase(std::remove_if(contactPairs.begin(), contactPairs.end(),
                                    [&](const ContactRecord& p) { return p.a == &c || p.b == &c; }),
                     contactPairs.end());
}

// Turns the manifolds of the last step into sorted pair lists, compares them with the lists of the
// step before and delivers the differences.
void WorldImpl::Report() {
  std::vector<PairRecord>& nowTriggers = scratch.triggers;
  std::vector<ContactRecord>& nowContacts = scratch.contacts;
  nowTriggers.clear();
  nowContacts.clear();
  int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    BodyEntry* ea = EntryOf(m->getBody0());
    BodyEntry* eb = EntryOf(m->getBody1());
    if (!ea || !eb || ea->dead || eb->dead) continue;
    bool trigger = ea->trigger || eb->trigger;
    bool found = false;
    ContactRecord rec;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // At a distance of 0.005 a solid pair counts as touching, while a trigger pair needs contact
      // or overlap.
      if (p.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      // The first point near enough names the colliders, the point and the normal for the whole
      // manifold; later points add impulse.
      if (!found) {
        Collider* ca = ColliderOf(*ea, p.m_index0);
        Collider* cb = ColliderOf(*eb, p.m_index1);
        if (!ca || !cb) break;
        static_cast<PairRecord&>(rec) = Ordered(ca, cb);
        Vec3 n = FromBt(p.m_normalWorldOnB);  // from body1 towards body0
        // Ordered may have swapped the two, so the normal is turned to point from rec.b towards
        // rec.a.
        rec.normalOnB = rec.a == ca ? n : -n;
        rec.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        found = true;
      }
      rec.impulse += p.getAppliedImpulse();
      // One point is enough for a trigger, whose record drops the impulse.
      if (trigger) break;
    }
    if (!found) continue;
    if (trigger)
      nowTriggers.push_back(rec);
    else
      nowContacts.push_back(rec);
  }
  std::sort(nowTriggers.begin(), nowTriggers.end());
  // One trigger pair can have several manifolds; it must stand once, or its enter would be
  // reported twice.
  nowTriggers.erase(std::unique(nowTriggers.begin(), nowTriggers.end(), [](auto& x, auto& y) { return x.SameKey(y); }),
                    nowTriggers.end());
  // The contacts in pair order, manifolds of one pair in the order Bullet
  // gave them (a stable order, sorted through indices: no buffer is made).
  std::vector<uint32_t>& order = scratch.order;
  order.resize(nowContacts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
    const ContactRecord& a = nowContacts[x];
    const ContactRecord& b = nowContacts[y];
    if (a < b) return true;
    if (b < a) return false;
    // Equal keys fall back to the index, so no two elements tie and std::sort gives a stable
    // result.
    return x < y;
  });
  // Merge the manifolds of one collider pair (a compound's children).
  std::vector<ContactRecord>& merged = scratch.merged;
  merged.clear();
  for (uint32_t i : order) {
    const ContactRecord& c = nowContacts[i];
    // Equal pairs are neighbours now: impulses 2 and 3 become one record of 5 with the first one's
    // point and normal.
    if (!merged.empty() && merged.back().SameKey(c))
      merged.back().impulse += c.impulse;
    else
      merged.push_back(c);
  }

  ReportList& reports = scratch.reports;
  reports.Clear();
  // Exits queued since the last report go out ahead of this step's.
  reports.Append(queuedExits);
  queuedExits.Clear();
  // Exits, then enters, then collisions; each in pair order.
  std::vector<PairRecord>& gone = scratch.gone;
  std::vector<PairRecord>& came = scratch.came;
  gone.clear();
  came.clear();
  // With pairs P, Q before and Q, R now, P is gone, R has come and Q is silent.
  std::set_difference(triggerPairs.begin(), triggerPairs.end(), nowTriggers.begin(), nowTriggers.end(),
                      std::back_inserter(gone));
  std::set_difference(nowTriggers.begin(), nowTriggers.end(), triggerPairs.begin(), triggerPairs.end(),
                      std::back_inserter(came));
  std::vector<ContactRecord>& hits = scratch.hits;
  hits.clear();
  // Pairs that already touched after the step before are left out, so a lasting contact is
  // reported at its start.
  std::set_difference(merged.begin(), merged.end(), contactPairs.begin(), contactPairs.end(), std::back_inserter(hits));
  for (auto& p : gone) MakePending(reports.Add(), PendingReport::kExit, p.a, p.b);
  for (auto& p : came) MakePending(reports.Add(), PendingReport::kEnter, p.a, p.b);
  for (auto& h : hits) {
    PendingReport& r = reports.Add();
    MakePending(r, PendingReport::kCollision, h.a, h.b);
    r.contact = h;
    // PushRigid saved this velocity before the step; the body's present one already includes the
    // response to the collision. Other kinds count as still.
    auto velocityOf = [&](Collider* c) {
      ColliderSlot* s = c->slot_;
      return s && s->entry && s->entry->kind == BodyKind::Rigid ? s->entry->preVelocity : Vec3(0.0f);
    };
    r.velocityA = velocityOf(h.a);
    r.velocityB = velocityOf(h.b);
  }
  // The new lists become the current ones; the old ones' storage is kept
  // for the next step.
  triggerPairs.swap(nowTriggers);
  contactPairs.swap(merged);

  // The lists are swapped before delivery, so a collider that a receiver switches off has its new
  // pairs found by QueueExitsFor.
  Deliver(reports);
  reports.Clear();
  // Exits caused by the receivers themselves (deactivations) go out now.
  ReportList& more = scratch.more;
  // Exit receivers can cause more exits; after four rounds the rest stay queued for the next
  // Report.
  for (int round = 0; round < 4 && !queuedExits.empty(); ++round) {
    more.Clear();
    more.Append(queuedExits);
    queuedExits.Clear();
    Deliver(more);
  }
  more.Clear();
}

void WorldImpl::Deliver(ReportList& reports) {
  if (scratch.receivers.size() <= scratch.deliveryDepth) scratch.receivers.resize(scratch.deliveryDepth + 1);
  std::vector<std::shared_ptr<core::Component>>& comps = scratch.receivers[scratch.deliveryDepth];
  ++scratch.deliveryDepth;
  for (size_t i = 0; i < reports.size(); ++i) {
    PendingReport& r = reports[i];
    core::GameObject* ownerA = r.objA.get();
    core::GameObject* ownerB = r.objB.get();
    switch (r.kind) {
      case PendingReport::kEnter:
        ForEachReceiver(r.a->gameObject(), ownerA, comps, [&](core::Component& c) { c.OnTriggerEnter(*r.b); });
        ForEachReceiver(r.b->gameObject(), ownerB, comps, [&](core::Component& c) { c.OnTriggerEnter(*r.a); });
        break;
      case PendingReport::kExit:
        ForEachReceiver(r.a->gameObject(), ownerA, comps, [&](core::Component& c) { c.OnTriggerExit(*r.b); });
        ForEachReceiver(r.b->gameObject(), ownerB, comps, [&](core::Component& c) { c.OnTriggerExit(*r.a); });
        break;
      case PendingReport::kCollision: {
        Collision toA;
        toA.collider = r.b;
        toA.rigidbody = r.bodyB;
        toA.gameObject = &r.b->gameObject();
        toA.transform = &r.b->transform();
        toA.point = r.contact.point;
        toA.normal = r.contact.normalOnB;
        // The other's velocity as seen from the receiver: with A at (2,0,0) and B still, A gets
        // (-2,0,0) and B gets (2,0,0).
        toA.relativeVelocity = r.velocityB - r.velocityA;
        // normalOnB points towards a, so this is the push a received; b gets the opposite.
        toA.impulse = r.contact.normalOnB * r.contact.impulse;
        Collision toB = toA;
        toB.collider = r.a;
        toB.rigidbody = r.bodyA;
        toB.gameObject = &r.a->gameObject();
        toB.transform = &r.a->transform();
        toB.normal = -toA.normal;
        toB.relativeVelocity = -toA.relativeVelocity;
        toB.impulse = -toA.impulse;
        ForEachReceiver(r.a->gameObject(), ownerA, comps, [&](core::Component& c) { c.OnCollision(toA); });
        ForEachReceiver(r.b->gameObject(), ownerB, comps, [&](core::Component& c) { c.OnCollision(toB); });
        break;
      }
    }
  }
  --scratch.deliveryDepth;
}

}  // namespace platform::physics::internal
