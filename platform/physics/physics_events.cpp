// Contact bookkeeping: which collider pairs touch after each step, the trigger enter / stay /
// exit and collision enter / exit events that follow from the difference to the step before,
// and the exits owed when a collider leaves the world. Everything is gathered from Bullet's
// manifolds first and delivered afterwards, so handlers never run while Bullet is iterating.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// A point deeper than this (metres, negative = overlap) starts a new contact. An existing
// contact lasts while Bullet keeps any point of the pair, which gives a little hysteresis and
// no flicker for resting bodies.
constexpr float kTouchSlop = 0.001f;

enum class TriggerKind { Enter, Stay, Exit };

template <class Fn>
void forEachReceiver(Collider& self, Fn&& fn) {
  GameObject* objects[2] = {&self.gameObject(), nullptr};
  if (RigidBody* body = self.attachedRigidBody(); body && &body->gameObject() != objects[0]) {
    objects[1] = &body->gameObject();
  }
  for (GameObject* o : objects) {
    if (!o) continue;
    const auto& components = o->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      // A handler may hide or destroy the object half-way: nothing more goes to it then.
      if (!o->activeInHierarchy() || o->destroyPending()) break;
      Component* c = components[i].get();
      if (c->awakened()) fn(*c);
    }
  }
}

void deliverTrigger(TriggerKind kind, Collider& self, Collider& other) {
  forEachReceiver(self, [&](Component& c) {
    switch (kind) {
      case TriggerKind::Enter:
        c.onTriggerEnter(other);
        break;
      case TriggerKind::Stay:
        c.onTriggerStay(other);
        break;
      case TriggerKind::Exit:
        c.onTriggerExit(other);
        break;
    }
  });
}

struct Observation {
  std::uint64_t key;
  Collider* a;
  Collider* b;
  bool trigger;
  bool touching;
  const btPersistentManifold* manifold;
  int point;
  bool flipped;         // a is the manifold's second object
  std::uint32_t order;  // place in the order found, so that sorting keeps it among equals
};

struct TriggerEvent {
  TriggerKind kind;
  std::uint64_t key;
  Collider* a;
  Collider* b;
};

struct CollisionEvent {
  std::uint64_t key;
  Collider* a;
  Collider* b;
  Collision forA;
  Collision forB;
};

struct CollisionExit {
  Collider* a;
  Collider* b;
};

Collision describe(Collider* self, Collider* other) {
  Collision c;
  c.collider = other;
  c.rigidbody = other->attachedRigidBody();
  c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other->gameObject();
  c.tag = c.gameObject->tag();
  c.thisCollider = self;
  return c;
}

void deliverCollisionExit(Collider& a, Collider& b) {
  const Collision forA = describe(&a, &b);
  forEachReceiver(a, [&](Component& c) { c.onCollisionExit(forA); });
  const Collision forB = describe(&b, &a);
  forEachReceiver(b, [&](Component& c) { c.onCollisionExit(forB); });
}

}  // namespace

Vec3 PhysicsWorldImpl::preStepPointVelocity(const Collider* c, const Vec3& point) {
  const RigidBody* body = c->home_;
  if (!body || !body->inWorld()) return Vec3(0);
  const Vec3 com = body->worldCenterOfMass();
  return body->preStepVelocity_ + glm::cross(body->preStepAngular_, point - com);
}

void PhysicsWorldImpl::removeCollider(Collider* c) {
  if (!c->inWorld_) return;
  RigidBody* home = c->home_;
  const bool wasChild = home && !c->isTrigger_ && c->childIndex_ >= 0;
  detach(c);
  // At once: the body's compound must not keep pointing at a shape that may be freed.
  if (wasChild && home->inWorld_) rebuildBody(home);
  c->inWorld_ = false;
  c->dirty_ = false;
  colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
  dirtyColliders.erase(std::remove(dirtyColliders.begin(), dirtyColliders.end(), c),
                       dirtyColliders.end());
  std::vector<PairRecord> owed;
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [&](const PairRecord& p) {
                               if (p.a != c && p.b != c) return false;
                               if (p.entered) owed.push_back(p);
                               return true;
                             }),
              pairs.end());
  if (shuttingDown) return;
  for (const PairRecord& p : owed) {
    if (p.trigger) {
      deliverTrigger(TriggerKind::Exit, *p.a, *p.b);
      deliverTrigger(TriggerKind::Exit, *p.b, *p.a);
    } else {
      deliverCollisionExit(*p.a, *p.b);
    }
  }
}

void PhysicsWorldImpl::collectAndDeliverEvents() {
  // The working lists are kept from step to step so that a step allocates nothing once they
  // have grown (one thread runs the physics, and delivery never steps the world again).
  static std::vector<Observation> seen;
  static std::vector<PairRecord> now;
  static std::vector<TriggerEvent> triggerEvents;
  seen.clear();
  now.clear();
  triggerEvents.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      RigidBody* b0 = c0->home_;
      RigidBody* b1 = c1->home_;
      if (b0 && b0 == b1) continue;
      const bool trigger = c0->isTrigger_ || c1->isTrigger_;
      if (trigger) {
        if (!b0 && !b1) continue;
      } else {
        const bool dynamic = (b0 && !b0->kinematic_) || (b1 && !b1->kinematic_);
        if (!dynamic) continue;
      }
      const bool flipped = c0->id_ > c1->id_;
      Collider* a = flipped ? c1 : c0;
      Collider* b = flipped ? c0 : c1;
      const std::uint64_t key = (static_cast<std::uint64_t>(a->id_) << 32) | b->id_;
      seen.push_back({key, a, b, trigger, pt.getDistance() <= kTouchSlop, m, j, flipped,
                      static_cast<std::uint32_t>(seen.size())});
    }
  }
  std::sort(seen.begin(), seen.end(), [](const Observation& x, const Observation& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });

  std::vector<CollisionEvent> collisionEvents;
  std::vector<CollisionExit> collisionExits;
  std::size_t prev = 0;
  auto endPrevBefore = [&](std::uint64_t key) {
    for (; prev < pairs.size() && pairs[prev].key < key; ++prev) {
      const PairRecord& p = pairs[prev];
      if (!p.entered) continue;
      if (p.trigger) {
        triggerEvents.push_back({TriggerKind::Exit, p.key, p.a, p.b});
      } else {
        collisionExits.push_back({p.a, p.b});
      }
    }
  };
  for (std::size_t i = 0; i < seen.size();) {
    std::size_t end = i;
    bool touching = false;
    while (end < seen.size() && seen[end].key == seen[i].key) touching |= seen[end++].touching;
    const Observation& o = seen[i];
    endPrevBefore(o.key);
    const bool existed = prev < pairs.size() && pairs[prev].key == o.key;
    const bool entered = existed && pairs[prev].entered;
    if (existed) ++prev;
    if (existed || touching) {
      now.push_back({o.key, o.a, o.b, o.trigger, entered});
      if (o.trigger) {
        triggerEvents.push_back(
            {existed ? TriggerKind::Stay : TriggerKind::Enter, o.key, o.a, o.b});
      } else if (!existed) {
        CollisionEvent ev{o.key, o.a, o.b, describe(o.a, o.b), describe(o.b, o.a)};
        for (std::size_t k = i; k < end; ++k) {
          const btManifoldPoint& pt = seen[k].manifold->getContactPoint(seen[k].point);
          const bool f = seen[k].flipped;
          const Vec3 onA = toVec(f ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
          const Vec3 onB = toVec(f ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
          // Bullet's normal points from its second object towards its first.
          const Vec3 towardsA = toVec(pt.m_normalWorldOnB) * (f ? -1.0f : 1.0f);
          ev.forA.contacts.push_back({onA, towardsA, pt.getDistance(), o.a, o.b});
          ev.forB.contacts.push_back({onB, -towardsA, pt.getDistance(), o.b, o.a});
        }
        const Vec3 at = ev.forA.contacts.front().point;
        const Vec3 rel = preStepPointVelocity(o.b, at) - preStepPointVelocity(o.a, at);
        ev.forA.relativeVelocity = rel;
        ev.forB.relativeVelocity = -rel;
        ev.forA.relativeSpeed = ev.forB.relativeSpeed = glm::length(rel);
        collisionEvents.push_back(std::move(ev));
      }
    }
    i = end;
  }
  endPrevBefore(~std::uint64_t{0});
  if (prev < pairs.size() && pairs[prev].key == ~std::uint64_t{0}) ++prev;
  pairs.swap(now);

  // From here on handlers run and may change the world; the lists above are our own.
  auto findPair = [&](std::uint64_t key) -> PairRecord* {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const PairRecord& p, std::uint64_t k) { return p.key < k; });
    return (it != pairs.end() && it->key == key) ? &*it : nullptr;
  };
  for (const TriggerEvent& ev : triggerEvents) {
    if (ev.kind != TriggerKind::Exit) {
      PairRecord* record = findPair(ev.key);
      if (!record || !ev.a->inWorld_ || !ev.b->inWorld_) continue;  // left during delivery
      record->entered = true;
    }
    deliverTrigger(ev.kind, *ev.a, *ev.b);
    deliverTrigger(ev.kind, *ev.b, *ev.a);
  }
  // New contacts go out before ended ones: a body sliding from one collider of another body onto
  // the next is never seen as apart from it in between.
  for (const CollisionEvent& ev : collisionEvents) {
    PairRecord* record = findPair(ev.key);
    if (!record || !ev.a->inWorld_ || !ev.b->inWorld_) continue;
    record->entered = true;
    forEachReceiver(*ev.a, [&](Component& c) { c.onCollisionEnter(ev.forA); });
    if (!ev.a->inWorld_ || !ev.b->inWorld_) continue;
    forEachReceiver(*ev.b, [&](Component& c) { c.onCollisionEnter(ev.forB); });
  }
  // Owed even when a handler above has since taken one side out of the world: the pair is no
  // longer listed, so removing a collider cannot send this exit any more.
  for (const CollisionExit& ev : collisionExits) deliverCollisionExit(*ev.a, *ev.b);
}

}  // namespace platform
