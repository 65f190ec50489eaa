#include "engine/physics/character_mover.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "physics_internal.hpp"

namespace wb {

using physics_detail::Entry;
using physics_detail::entry_of;
using physics_detail::in_subtree;
using physics_detail::SweepHit;
using physics_detail::to_bt;
using physics_detail::to_vec;

namespace {

// The capsule keeps this gap to what it stands on or slides along, so that the next sweep
// does not start in contact.
constexpr float kSkin = 0.01f;
// How far below the capsule ground still counts as touching.
constexpr float kGroundProbe = 3.0f * kSkin;
constexpr float kTiny = 1e-6f;
constexpr int kSlideIterations = 5;
constexpr int kRecoverIterations = 4;

bool blocks_mover(const btCollisionObject* o, const Object& self) {
  const Entry* e = entry_of(o);
  return e && !e->trigger && !in_subtree(e->object(), self);
}

// The nearest obstacle along a sweep that faces against the motion.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const Object& mover, float min_up)
      : ClosestConvexResultCallback(from, to),
        self(mover),
        dir((to - from).normalized()),
        min_normal_y(min_up) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks_mover(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    btVector3 n = normal_in_world
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface the capsule slides along or leaves does not stop it.
    if (n.dot(dir) > -1e-4f || n.normalized().y() < min_normal_y) {
      return m_closestHitFraction;
    }
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
  const Object& self;
  btVector3 dir;
  float min_normal_y;
};

// The deepest overlap of the capsule with anything solid. Bodies (compound shapes) are only
// listed in `bodies`, to be tested part by part.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* capsule, const Object& mover,
                      std::vector<const btCollisionObject*>& compounds)
      : me(capsule), self(mover), bodies(compounds) {
    bodies.clear();
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!blocks_mover(o, self)) {
      return false;
    }
    if (o->getCollisionShape()->isCompound()) {
      bodies.push_back(o);
      return false;
    }
    return true;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float depth = -static_cast<float>(cp.getDistance());
    if (depth > depth_found) {
      depth_found = depth;
      // The normal points from the other object towards the capsule when it is object A.
      Vec3 n = to_vec(cp.m_normalWorldOnB);
      push = a->getCollisionObject() == me ? n : -n;
    }
    return 0.0f;
  }
  const btCollisionObject* me;
  const Object& self;
  std::vector<const btCollisionObject*>& bodies;
  float depth_found = 0.0f;
  Vec3 push{0.0f};
};

}  // namespace

// --- the algorithm, inside the physics world ---------------------------------------------

SweepHit PhysicsWorld::Impl::sweep(const CharacterMover& m, const Vec3& from, const Vec3& to,
                                   float min_normal_y) {
  SweepHit hit;
  if (glm::length(to - from) < kTiny) {
    return hit;
  }
  btTransform a(btQuaternion::getIdentity(), to_bt(from));
  btTransform b(btQuaternion::getIdentity(), to_bt(to));
  SweepCallback cb(a.getOrigin(), b.getOrigin(), m.object(), min_normal_y);
  auto* shape = static_cast<btConvexShape*>(m.entry_->shape.get());
  dynamics.convexSweepTest(shape, a, b, cb);
  if (cb.hasHit()) {
    hit.hit = true;
    hit.fraction = static_cast<float>(cb.m_closestHitFraction);
    hit.normal = to_vec(cb.m_hitNormalWorld);
    hit.point = to_vec(cb.m_hitPointWorld);
    if (float n = glm::length(hit.normal); n > kTiny) {
      hit.normal /= n;
    }
  }
  return hit;
}

Vec3 PhysicsWorld::Impl::recover(const CharacterMover& m, Vec3 p) {
  btCollisionObject* capsule = m.entry_->bt.get();
  for (int i = 0; i < kRecoverIterations; ++i) {
    capsule->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(p)));
    PenetrationCallback cb(capsule, m.object(), touched_bodies);
    dynamics.contactTest(capsule, cb);
    for (const btCollisionObject* body : touched_bodies) {
      const auto* compound = static_cast<const btCompoundShape*>(body->getCollisionShape());
      for (int part = 0; part < compound->getNumChildShapes(); ++part) {
        part_probe.setCollisionShape(const_cast<btCollisionShape*>(compound->getChildShape(part)));
        part_probe.setWorldTransform(body->getWorldTransform() * compound->getChildTransform(part));
        dynamics.contactPairTest(capsule, &part_probe, cb);
      }
    }
    if (cb.depth_found <= 1e-4f) {
      break;
    }
    p += cb.push * (cb.depth_found + 0.5f * kSkin);
  }
  return p;
}

void PhysicsWorld::Impl::move_character(CharacterMover& m, const Vec3& delta) {
  prepare();
  Entry& e = *m.entry_;
  Transform& t = m.object().transform();
  Vec3 offset = t.rotation() * m.center();
  Vec3 p = recover(m, t.position() + offset);
  const float walkable = std::cos(glm::radians(m.slope_limit()));

  // Set when a slide that stops on ground ended on walkable ground: it stands at most a skin
  // above it, where the probe for ground below would meet that very ground.
  bool landed = false;
  // Slides the capsule along `motion`. Along the ground (`horizontal`) a surface steeper than
  // the slope limit acts as an upright wall, so it cannot be climbed; a walkable slope lifts
  // the capsule along itself. When `stop_on_ground`, meeting walkable ground ends the motion.
  auto slide = [&](Vec3 motion, bool horizontal, bool stop_on_ground) {
    Vec3 previous_normal(0.0f);
    for (int i = 0; i < kSlideIterations; ++i) {
      float length = glm::length(motion);
      if (length < kTiny) {
        break;
      }
      SweepHit hit = sweep(m, p, p + motion);
      if (!hit.hit) {
        p += motion;
        break;
      }
      Vec3 dir = motion / length;
      float travel = std::max(0.0f, hit.fraction * length - kSkin);
      p += dir * travel;
      if (stop_on_ground && hit.normal.y >= walkable) {
        landed = true;
        break;
      }
      Vec3 n = hit.normal;
      if (horizontal && n.y < walkable) {
        n.y = 0.0f;
        float nl = glm::length(n);
        if (nl < kTiny) {
          break;
        }
        n /= nl;
      }
      Vec3 rest = dir * (length - travel);
      rest -= n * glm::dot(rest, n);
      if (i > 0 && glm::dot(rest, previous_normal) < 0.0f) {
        // Wedged between two surfaces: follow the crease they make.
        Vec3 crease = glm::cross(previous_normal, n);
        float cl = glm::length(crease);
        if (cl < kTiny) {
          break;
        }
        crease /= cl;
        rest = crease * glm::dot(rest, crease);
      }
      previous_normal = n;
      motion = rest;
    }
  };

  Vec3 across(delta.x, 0.0f, delta.z);
  bool moving_across = glm::length(across) > kTiny;
  const Vec3 start = p;

  // With a step: up by the step offset, across, then straight down by as much plus the
  // downward part of the delta. It stands when it lands on walkable ground, on an edge no
  // higher than the step offset above its feet, or on nothing (walking off an edge);
  // landing on anything else means there was no step to climb.
  const float feet = p.y - std::max(0.5f * m.height(), m.radius());
  bool stepped = false;
  if (moving_across && m.grounded_ && m.step_offset() > 0.0f && delta.y <= 0.0f) {
    SweepHit up = sweep(m, p, p + Vec3(0.0f, m.step_offset(), 0.0f));
    float climbed =
        up.hit ? std::max(0.0f, up.fraction * m.step_offset() - kSkin) : m.step_offset();
    p.y += climbed;
    slide(across, true, false);
    float down = climbed - delta.y;
    SweepHit land = sweep(m, p, p - Vec3(0.0f, down, 0.0f));
    if (!land.hit) {
      p.y -= down;
      stepped = true;
    } else if (land.normal.y >= walkable || land.point.y <= feet + m.step_offset() + kSkin) {
      p.y -= std::max(0.0f, land.fraction * down - kSkin);
      stepped = true;
    } else {
      p = start;
    }
  }
  // Without a step: across, then along the delta's vertical part, sliding down steep
  // surfaces and stopping on walkable ground.
  if (!stepped) {
    if (moving_across) {
      slide(across, true, false);
    }
    if (delta.y < -kTiny) {
      slide(Vec3(0.0f, delta.y, 0.0f), false, true);
    } else if (delta.y > kTiny) {
      slide(Vec3(0.0f, delta.y, 0.0f), false, false);
    }
  }
  // Walkable ground right below? (An edge the capsule leans on does not count.)
  m.grounded_ = landed || sweep(m, p, p - Vec3(0.0f, kGroundProbe, 0.0f), walkable).hit;

  t.set_position(p - offset);
  place(e);
}

// --- the component -----------------------------------------------------------------------

void CharacterMover::changed() {
  if (physics_) {
    physics_->impl().changed(*this);
  }
}

void CharacterMover::move(const Vec3& delta) {
  if (!physics_) {
    Transform& t = object().transform();
    t.set_position(t.position() + delta);
    grounded_ = false;
    return;
  }
  physics_->impl().move_character(*this, delta);
}

void CharacterMover::set_radius(float radius) {
  radius_ = std::fabs(radius);
  changed();
}

void CharacterMover::set_height(float height) {
  height_ = std::fabs(height);
  changed();
}

void CharacterMover::set_center(const Vec3& center) {
  center_ = center;
  changed();
}

void CharacterMover::set_slope_limit(float degrees) {
  slope_limit_ = std::clamp(degrees, 0.0f, 90.0f);
}

const TypeInfo& CharacterMover::static_type() {
  static const TypeInfo info =
      describe<CharacterMover>("CharacterMover")
          .property("radius", &CharacterMover::radius, &CharacterMover::set_radius)
          .property("height", &CharacterMover::height, &CharacterMover::set_height)
          .property("center", &CharacterMover::center, &CharacterMover::set_center)
          .property("step_offset", &CharacterMover::step_offset, &CharacterMover::set_step_offset)
          .property("slope_limit", &CharacterMover::slope_limit, &CharacterMover::set_slope_limit)
          .build();
  return info;
}

}  // namespace wb
