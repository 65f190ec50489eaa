/*
 * Keeps a Bullet world in step with the live colliders, bodies and movers, and answers ray, point
 * and trigger queries from it. Registration and setters only mark things dirty, and moved objects
 * only list their entries; prepare() turns both into up-to-date Bullet objects, so it has to run
 * before a query or a simulation step. A step applies forces, simulates, writes body poses back to
 * the transforms and then compares trigger overlaps with those of the step before. The entries
 * found that way are handed to hooks only once the step is over. Each Bullet object's user pointer
 * is its Entry, which leads back to the component.
 */
#include "engine/physics/physics_world.hpp"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics_internal.hpp"

namespace wb {

using physics_detail::Entry;
using physics_detail::entry_of;
using physics_detail::EntryKind;
using physics_detail::to_bt;
using physics_detail::to_quat;
using physics_detail::to_vec;

namespace physics_detail {

// A body's compound has one child per collider, added in the order of part_colliders, so the child
// index picks the collider's object. A part of -1, or a triangle index from a mesh collider, falls
// through to the entry's own object.
Object& Entry::object_of_part(int part) const {
  if (kind == EntryKind::body && part >= 0 && part < static_cast<int>(part_colliders.size())) {
    return part_colliders[static_cast<std::size_t>(part)]->object();
  }
  return object();
}

// Climbs from `o` towards the top, so the cost is the depth of `o` and not the size of the
// subtree. `root` counts as part of its own subtree.
bool in_subtree(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->parent()) {
    if (p == &root) {
      return true;
    }
  }
  return false;
}

}  // namespace physics_detail

namespace {

// The least half extent or radius given to Bullet, so a box of size 0 still becomes 0.002 wide.
constexpr float kMinExtent = 0.001f;
constexpr float kDefaultMargin = 0.04f;

Vec3 abs_vec(const Vec3& v) {
  return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

bool same_scale(const Vec3& a, const Vec3& b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
         std::fabs(a.z - b.z) < 1e-5f;
}

// The nearest collider along a ray among the wanted layers, skipping trigger volumes, and
// which compound child it was.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t layer_mask)
      : ClosestRayResultCallback(from, to), mask(layer_mask) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Entry* e = entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Bit n of the mask stands for layer n: a mask of 8 accepts layer 3, as 8 >> 3 is 1. Rejecting
    // here, before the shape is tested, lets the ray go on to what lies behind.
    return e && !e->trigger && ((mask >> e->layer) & 1u) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normal_in_world) override {
    // For a compound, Bullet passes the child index in m_triangleIndex. It reports a hit only when
    // it is nearer than the last one, so the part kept at the end belongs to the closest hit.
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }
  std::uint32_t mask;
  int part = -1;
};

// Collects the Bullet objects whose bounding boxes touch a box.
struct BoxQuery : btBroadphaseAabbCallback {
  explicit BoxQuery(std::vector<Entry*>& out) : found(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (Entry* e = entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject))) {
      found.push_back(e);
    }
    return true;
  }
  std::vector<Entry*>& found;
};

// Records which compound children of the other object really overlap the trigger volume.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* trigger_object, std::vector<int>& found)
      : trigger(trigger_object), parts(found) {
    // The list is a buffer shared between tests, so parts left from the previous pair must go
    // before this one is measured.
    parts.clear();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int index_a,
                           const btCollisionObjectWrapper*, int, int index_b) override {
    // Bullet also reports points that are close but still apart, with a positive distance; only a
    // negative one is a real overlap.
    if (cp.getDistance() < 0.0f) {
      // The pair may arrive in either order, so the side that is not the trigger is picked by
      // comparing objects. Its index is the compound child, or -1 for a plain shape.
      int part = a->getCollisionObject() == trigger ? index_b : index_a;
      if (std::find(parts.begin(), parts.end(), part) == parts.end()) {
        parts.push_back(part);
      }
    }
    return 0.0f;
  }
  const btCollisionObject* trigger;
  std::vector<int>& parts;  // few: usually one
};

// Collects the parts of solid colliders, among the wanted layers, that a probe touches.
struct PointCallback : btCollisionWorld::ContactResultCallback {
  PointCallback(const btCollisionObject* probe_object, std::uint32_t layer_mask)
      : probe(probe_object), mask(layer_mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Entry* e = entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return e && !e->trigger && ((mask >> e->layer) & 1u) != 0;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int index_a,
                           const btCollisionObjectWrapper* b, int, int index_b) override {
    if (cp.getDistance() <= 0.0f) {
      const bool a_is_probe = a->getCollisionObject() == probe;
      const Entry* e = entry_of((a_is_probe ? b : a)->getCollisionObject());
      const int part = a_is_probe ? index_b : index_a;
      if (e) {
        // The serial is kept beside the object so that colliders_at() can put the results in a
        // stable order.
        found.push_back({e->serial, &e->object_of_part(part)});
      }
    }
    return 0.0f;
  }
  const btCollisionObject* probe;
  std::uint32_t mask;
  std::vector<std::pair<std::uint64_t, Object*>> found;
};

}  // namespace

// --- PhysicsWorld --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// The types watched here and the branches in the two lifetime callbacks belong together: whatever
// is neither a Body nor a CharacterMover is cast to Collider there, so a new type of another kind
// needs its own branch.
void PhysicsWorld::on_added(World& world) {
  for (const TypeInfo* type : {&BoxCollider::static_type(), &SphereCollider::static_type(),
                               &CapsuleCollider::static_type(), &MeshCollider::static_type(),
                               &Body::static_type(), &CharacterMover::static_type()}) {
    world.watch_lifetimes(*type, *this);
  }
  impl_->meet(world);
}

void PhysicsWorld::on_component_live(Component& component) {
  const TypeInfo& type = component.type();
  if (&type == &Body::static_type()) {
    impl_->add(*this, static_cast<Body&>(component));
  } else if (&type == &CharacterMover::static_type()) {
    impl_->add(*this, static_cast<CharacterMover&>(component));
  } else {
    impl_->add(*this, static_cast<Collider&>(component));
  }
}

void PhysicsWorld::on_component_stopped(Component& component) {
  const TypeInfo& type = component.type();
  if (&type == &Body::static_type()) {
    impl_->remove(static_cast<Body&>(component));
  } else if (&type == &CharacterMover::static_type()) {
    impl_->remove(static_cast<CharacterMover&>(component));
  } else {
    impl_->remove(static_cast<Collider&>(component));
  }
}

void PhysicsWorld::on_physics_step(World& world, float step) {
  impl_->step(step);
  // Entries are handed out after the step, when nothing inside Bullet is running; a hook may
  // switch physics components on or off, which only marks the world for rebuilding.
  std::vector<Impl::PendingEntry> pending;
  // The walk uses a local list, so nothing a hook causes to happen to pending_entries can upset
  // the loop.
  pending.swap(impl_->pending_entries);
  for (const Impl::PendingEntry& p : pending) {
    Object* trigger = p.trigger.get();
    Object* other = p.other.get();
    // An earlier hook in this same loop may have destroyed either object; the pair is dropped when
    // one of the references gives null.
    if (trigger && other) {
      world.dispatch_trigger_entry(*trigger, *other);
    }
  }
  pending.clear();
  impl_->pending_entries.swap(pending);  // keeps the list's memory for the next step
}

std::optional<RayHit> PhysicsWorld::ray_cast(const Vec3& origin, const Vec3& direction,
                                             float max_length, std::uint32_t layer_mask) const {
  float length = glm::length(direction);
  // The comparisons are negated so that NaN fails them too. A zero, infinite or NaN direction, or
  // a length that is not positive, gives no hit.
  if (!(length > 1e-6f) || !(max_length > 0.0f) || !std::isfinite(length)) {
    return std::nullopt;
  }
  // The cap keeps the ray's end finite even when max_length is infinite.
  max_length = std::min(max_length, 1.0e6f);
  impl_->prepare();
  Vec3 dir = direction / length;
  btVector3 from = to_bt(origin);
  btVector3 to = to_bt(origin + dir * max_length);
  RayCallback cb(from, to, layer_mask);
  impl_->dynamics.rayTest(from, to, cb);
  const Entry* e = entry_of(cb.m_collisionObject);
  if (!cb.hasHit() || !e) {
    return std::nullopt;
  }
  Object& hit_object = e->object_of_part(cb.part);
  RayHit hit;
  hit.object = hit_object.ref();
  hit.point = to_vec(cb.m_hitPointWorld);
  // The fraction is relative to the capped length, and `dir` is a unit vector, so the product is
  // in world units: 0.25 along a ray of 20 is 5.
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * max_length;
  hit.tag = hit_object.tag();
  hit.normal = to_vec(cb.m_hitNormalWorld);
  if (float n = glm::length(hit.normal); n > 1e-6f) {
    hit.normal /= n;
  }
  return hit;
}

std::vector<ObjectRef> PhysicsWorld::colliders_at(const Vec3& point,
                                                  std::uint32_t layer_mask) const {
  std::vector<ObjectRef> out;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
    return out;
  }
  impl_->prepare();
  // A probe a hair wide: touching it is holding the point.
  btSphereShape dot(1e-3f);
  // The probe is never added to the world, so it can live on the stack and point at a local shape.
  btCollisionObject probe;
  probe.setCollisionShape(&dot);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(point)));
  PointCallback cb(&probe, layer_mask);
  impl_->dynamics.contactTest(&probe, cb);
  // Bullet reports contacts in an order that depends on its broadphase. Sorting by serial makes
  // the result repeatable, and the stable sort keeps parts with the same serial in the order
  // found.
  std::stable_sort(cb.found.begin(), cb.found.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [serial, object] : cb.found) {
    const ObjectRef ref = object->ref();
    // An object can turn up several times, through several contact points or several colliders,
    // but is returned once.
    if (std::find(out.begin(), out.end(), ref) == out.end()) {
      out.push_back(ref);
    }
  }
  return out;
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::set_gravity(const Vec3& gravity) {
  impl_->gravity = gravity;
  impl_->dynamics.setGravity(to_bt(gravity));
  // Bodies are built with BT_DISABLE_WORLD_GRAVITY, so Bullet's own setGravity() passes them by;
  // each is given its gravity here, or none if it does not use it.
  for (Body* b : impl_->bodies) {
    impl_->refresh_gravity(*b);
  }
}

int PhysicsWorld::collision_object_count() const {
  // Without this, components registered or removed since the last step would be missing from the
  // count or still be in it.
  impl_->prepare();
  return impl_->dynamics.getNumCollisionObjects();
}

// --- Impl: registration --------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  dynamics.setGravity(to_bt(gravity));
  // Static objects are re-boxed only when they move (place()), not every step.
  dynamics.setForceUpdateAllAabbs(false);
}

// Components may outlive this world. With physics_ null, their setters no longer call into it and
// a later remove() would return at once.
PhysicsWorld::Impl::~Impl() {
  for (Collider* c : colliders) {
    destroy(c->entry_);
    c->physics_ = nullptr;
    c->owner_ = nullptr;
  }
  for (Body* b : bodies) {
    destroy(b->entry_);
    b->physics_ = nullptr;
  }
  for (CharacterMover* m : movers) {
    destroy(m->entry_);
    m->physics_ = nullptr;
  }
}

// Only records the collider; its owner is found and its Bullet object built by the next
// reconcile(). A fresh serial is taken on each registration, so a collider switched off and on
// again sorts after those that stayed.
void PhysicsWorld::Impl::add(PhysicsWorld& owner, Collider& c) {
  if (c.physics_) {
    return;
  }
  c.physics_ = &owner;
  c.serial_ = next_serial++;
  c.dirty_ = true;
  c.owner_ = nullptr;
  c.overlapping_.clear();
  colliders.add(c);
  structure_dirty = true;
}

void PhysicsWorld::Impl::remove(Collider& c) {
  if (!c.physics_) {
    return;
  }
  destroy(c.entry_);
  if (c.owner_) {
    // The body's compound still holds a part made from this collider and a pointer to it, so the
    // body has to be rebuilt before anything uses them.
    c.owner_->dirty_ = true;
    c.owner_ = nullptr;
  }
  c.overlapping_.clear();
  c.physics_ = nullptr;
  colliders.remove(c);
  structure_dirty = true;
}

void PhysicsWorld::Impl::changed(Collider& c) {
  if (c.owner_) {
    c.owner_->dirty_ = true;
  }
  c.dirty_ = true;
  structure_dirty = true;
}

void PhysicsWorld::Impl::add(PhysicsWorld& owner, Body& b) {
  if (b.physics_) {
    return;
  }
  b.physics_ = &owner;
  b.dirty_ = true;
  bodies.add(b);
  structure_dirty = true;
}

void PhysicsWorld::Impl::remove(Body& b) {
  if (!b.physics_) {
    return;
  }
  if (b.entry_) {
    auto* rb = static_cast<btRigidBody*>(b.entry_->bt.get());
    // The linear velocity is saved where build() looks when there is no old Bullet object, so a
    // body switched off and on again goes on moving. Its spin starts from zero.
    b.initial_velocity_ = to_vec(rb->getLinearVelocity());
  }
  destroy(b.entry_);
  // The colliders it carried are set free and marked dirty, so reconcile() either gives them to
  // another body further up or builds them as static obstacles.
  for (Collider* c : colliders) {
    if (c->owner_ == &b) {
      c->owner_ = nullptr;
      c->dirty_ = true;
    }
  }
  b.physics_ = nullptr;
  bodies.remove(b);
  structure_dirty = true;
}

void PhysicsWorld::Impl::changed(Body& b) {
  b.dirty_ = true;
  structure_dirty = true;
}

void PhysicsWorld::Impl::add(PhysicsWorld& owner, CharacterMover& m) {
  if (m.physics_) {
    return;
  }
  m.physics_ = &owner;
  m.dirty_ = true;
  m.grounded_ = false;
  movers.add(m);
  structure_dirty = true;
}

void PhysicsWorld::Impl::remove(CharacterMover& m) {
  if (!m.physics_) {
    return;
  }
  destroy(m.entry_);
  m.physics_ = nullptr;
  m.grounded_ = false;
  movers.remove(m);
  structure_dirty = true;
}

void PhysicsWorld::Impl::changed(CharacterMover& m) {
  m.dirty_ = true;
  structure_dirty = true;
}

void PhysicsWorld::Impl::refresh_gravity(Body& b) {
  if (!b.entry_) {
    return;
  }
  auto* rb = static_cast<btRigidBody*>(b.entry_->bt.get());
  rb->setGravity(b.use_gravity_ ? to_bt(gravity) : btVector3(0, 0, 0));
  if (!rb->isStaticOrKinematicObject()) {
    // A sleeping body is not simulated, so without waking it a change of gravity would show only
    // after something else disturbed it.
    rb->activate(true);
  }
}

void PhysicsWorld::Impl::meet(World& w) {
  if (!world) {
    world = &w;
    world->set_move_listener(this);
  }
}

// --- Impl: building ------------------------------------------------------------------------

void PhysicsWorld::Impl::prepare() {
  // reconcile() first gives each registered component that needs one an entry. place_moved() then
  // brings moved entries up to date and ends with a second reconcile(), because a changed scale
  // marks things dirty again.
  reconcile();
  place_moved();
}

// Finds the nearest registered body, starting with the object itself. A body that is not
// registered is passed over, so colliders below it can join one higher up.
Body* PhysicsWorld::Impl::body_of(const Object& o) const {
  for (const Object* p = &o; p; p = p->parent()) {
    Body* b = p->get<Body>();
    if (b && b->physics_) {
      return b;
    }
  }
  return nullptr;
}

bool PhysicsWorld::Impl::carries_body_or_mover(const Object& o) const {
  if (body_of(o)) {
    return true;
  }
  auto* m = o.get<CharacterMover>();
  return m && m->physics_;
}

void PhysicsWorld::Impl::reconcile() {
  if (!structure_dirty) {
    return;
  }
  // Cleared before the work, so that a change marked while it runs is kept for the next call.
  structure_dirty = false;
  colliders.close_holes();
  bodies.close_holes();
  movers.close_holes();
  triggers.clear();
  // Colliders come before bodies because this loop settles owner_ and marks the bodies that gained
  // or lost a collider; build(Body&) then gathers its parts by owner_.
  for (Collider* c : colliders) {
    if (c->trigger_) {
      triggers.push_back(c);
    }
    Body* owner =
        (c->trigger_ || c->shape_ == Collider::Shape::mesh) ? nullptr : body_of(c->object());
    // A collider moved from one body to another changes both compounds, so the old owner and the
    // new one are both marked.
    if (owner != c->owner_) {
      if (c->owner_) {
        c->owner_->dirty_ = true;
      }
      if (owner) {
        owner->dirty_ = true;
      }
      c->owner_ = owner;
      c->dirty_ = true;
    }
    if (owner) {
      // A collider that is part of a body must not keep a static object of its own, or the body
      // would collide with it.
      destroy(c->entry_);
      c->dirty_ = false;
    } else if (c->dirty_ || !c->entry_) {
      build(*c);
      c->dirty_ = false;
    }
  }
  for (Body* b : bodies) {
    if (b->dirty_ || !b->entry_) {
      build(*b);
      b->dirty_ = false;
    }
  }
  for (CharacterMover* m : movers) {
    if (m->dirty_ || !m->entry_) {
      build(*m);
      m->dirty_ = false;
    }
  }
}

// The center is scaled first and then rotated into the world. With center (1, 0, 0), scale 2 and a
// quarter turn about Y, the offset is (2, 0, 0) and then (0, 0, -2).
btTransform PhysicsWorld::Impl::pose_of(const Object& o, const Vec3& center,
                                        const Vec3& scale) const {
  const Quat r = o.transform().rotation();
  Vec3 p = o.transform().position();
  if (center != Vec3(0.0f)) {  // most colliders sit at their object's origin
    p += r * (center * scale);
  }
  return btTransform(to_bt(r), to_bt(p));
}

// Colliders with equal keys share one shape, so the key must hold everything make_shape() uses for
// a box, sphere or capsule. Negative scales are made positive first. A mesh leaves the numbers at
// zero, as shared_shape() does not look it up.
PhysicsWorld::Impl::ShapeKey PhysicsWorld::Impl::shape_key(const Collider& c, const Vec3& scale) {
  const Vec3 s = abs_vec(scale);
  ShapeKey key{static_cast<int>(c.shape()), 0.0f, 0.0f, 0.0f};
  switch (c.shape()) {
    case Collider::Shape::box: {
      const Vec3 half =
          glm::max(static_cast<const BoxCollider&>(c).size() * s * 0.5f, Vec3(kMinExtent));
      key = {key.shape, half.x, half.y, half.z};
      break;
    }
    case Collider::Shape::sphere:
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 4, 2)
      // becomes 2.
      key.a = std::max(static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z}),
                       kMinExtent);
      break;
    case Collider::Shape::capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      // X and Z scale the radius, Y the full height. The height stays end to end here;
      // make_shape() takes the caps off.
      key.a = std::max(capsule.radius() * std::max(s.x, s.z), kMinExtent);
      key.b = capsule.height() * s.y;
      break;
    }
    case Collider::Shape::mesh:
      break;
  }
  return key;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::make_shape(
    const Collider& c, const Vec3& scale, std::unique_ptr<btTriangleMesh>* mesh) const {
  const ShapeKey key = shape_key(c, scale);
  switch (c.shape()) {
    case Collider::Shape::box: {
      auto shape = std::make_unique<btBoxShape>(btVector3(key.a, key.b, key.c));
      const float smallest = std::min({key.a, key.b, key.c});
      // Bullet takes a box's margin from inside its extents, so it must stay below the thinnest
      // half extent: 0.02 gets a margin of 0.01, while 1 keeps 0.04.
      shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
      return shape;
    }
    case Collider::Shape::sphere:
      return std::make_unique<btSphereShape>(key.a);
    case Collider::Shape::capsule:
      // Bullet measures a capsule's height between the centers of its caps: height 2 with radius
      // 0.5 gives 1. When the caps alone are taller than the height, 0 leaves a sphere.
      return std::make_unique<btCapsuleShape>(key.a, std::max(0.0f, key.b - 2.0f * key.a));
    case Collider::Shape::mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      const std::vector<Vec3>& corners = m.triangles();
      if (corners.size() < 3 || !mesh) {
        return std::make_unique<btEmptyShape>();
      }
      *mesh = std::make_unique<btTriangleMesh>();
      // Seven corners give triangles at 0 and 3; at 6 the test 8 < 7 fails and the last corner is
      // left out.
      for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        (*mesh)->addTriangle(to_bt(corners[i] * scale), to_bt(corners[i + 1] * scale),
                             to_bt(corners[i + 2] * scale));
      }
      // The shape only points at the triangles, so the caller must keep `*mesh` alive for as long
      // as the shape. build(Collider&) stores both in the same Entry.
      return std::make_unique<btBvhTriangleMeshShape>(mesh->get(), true);
    }
  }
  return std::make_unique<btEmptyShape>();
}

// The map holds weak pointers: the entries own the shapes, and one goes away with the last entry
// that uses it. A mesh gets a shape of its own, since its triangles are not in the key.
std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::shared_shape(
    const Collider& c, const Vec3& scale, std::unique_ptr<btTriangleMesh>* mesh) {
  if (c.shape() == Collider::Shape::mesh) {
    return make_shape(c, scale, mesh);
  }
  const ShapeKey key = shape_key(c, scale);
  std::weak_ptr<btCollisionShape>& slot = shared_shapes[key];
  if (std::shared_ptr<btCollisionShape> shape = slot.lock()) {
    return shape;
  }
  std::shared_ptr<btCollisionShape> shape = make_shape(c, scale, mesh);
  slot = shape;
  // Slots whose shape has gone are swept only when the map reaches this size. The limit is then
  // set to twice what is left, so sweeps stay rare: 100 survivors give 200, 10 give the floor of
  // 64.
  if (shared_shapes.size() >= shared_shapes_purge_at) {
    std::erase_if(shared_shapes, [](const auto& entry) { return entry.second.expired(); });
    shared_shapes_purge_at = std::max<std::size_t>(64, 2 * shared_shapes.size());
  }
  return shape;
}

// Undoes stand() and the registration with Bullet, then nulls the caller's pointer, so a second
// call does nothing. The Bullet object must leave the world before the entry is deleted, as the
// entry owns it and its shape.
void PhysicsWorld::Impl::destroy(Entry*& e) {
  if (!e) {
    return;
  }
  // A rigid body is also in Bullet's own lists of bodies, which removeCollisionObject() on its own
  // is not meant for.
  if (auto* rb = btRigidBody::upcast(e->bt.get())) {
    dynamics.removeRigidBody(rb);
  } else {
    dynamics.removeCollisionObject(e->bt.get());
  }
  for (Entry** link = &placed_on[e->on_id.index]; *link; link = &(*link)->next_on) {
    if (*link == e) {
      *link = e->next_on;
      break;
    }
  }
  if (e->moved_at != physics_detail::kNotMoved) {
    // The slot is emptied, not erased, because the other listed entries remember their places by
    // index; place_moved() skips the nulls.
    moved_entries[e->moved_at] = nullptr;
  }
  // The object may be gone already, so its id is resolved and compared before `on` is followed.
  if (world && world->resolve(e->on_id) == e->on) {
    world->stop_mirroring(*e->on);
  }
  delete e;
  e = nullptr;
}

// Hooks the entry into a list headed at its object's index, so on_moved() finds it without a
// search. It is a linked list because one object can carry several entries, such as a body and a
// trigger volume. The mirror() call is paired with stop_mirroring() in destroy().
void PhysicsWorld::Impl::stand(Entry& e) {
  e.on = &e.object();
  e.on_id = e.on->id();
  const std::size_t at = e.on_id.index;
  if (at >= placed_on.size()) {
    placed_on.resize(std::max<std::size_t>(at + 1, 2 * placed_on.size()), nullptr);
  }
  e.next_on = placed_on[at];
  placed_on[at] = &e;
  if (world) {
    world->mirror(*e.on);
  }
}

void PhysicsWorld::Impl::build(Collider& c) {
  destroy(c.entry_);
  auto* e = new Entry;
  c.entry_ = e;
  e->kind = EntryKind::collider;
  e->component = &c;
  stand(*e);
  e->serial = c.serial_;
  e->trigger = c.trigger_;
  e->layer = c.layer_;
  e->scale = c.object().transform().lossy_scale();
  e->center = c.center_;
  e->shape = shared_shape(c, e->scale, &e->mesh);
  e->bt = std::make_unique<btCollisionObject>();
  e->bt->setCollisionShape(e->shape.get());
  e->bt->setUserPointer(e);
  // Trigger volumes are static objects too, but push nothing away. Their overlaps are found by
  // direct tests in find_trigger_entries(), not from Bullet's contacts.
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger_) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  e->bt->setCollisionFlags(flags);
  e->bt->setWorldTransform(pose_of(c.object(), c.center_, e->scale));
  // Static objects leave each other out of their masks, so Bullet keeps no pairs between standing
  // colliders.
  dynamics.addCollisionObject(e->bt.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  e->placed_version = c.object().transform().version();
}

void PhysicsWorld::Impl::build(Body& b) {
  // A rebuild must not stop a moving body, so both velocities are read from the old Bullet object
  // before destroy() frees it.
  Vec3 velocity = b.initial_velocity_;
  Vec3 spin(0.0f);
  if (b.entry_) {
    auto* old = static_cast<btRigidBody*>(b.entry_->bt.get());
    velocity = to_vec(old->getLinearVelocity());
    spin = to_vec(old->getAngularVelocity());
  }
  destroy(b.entry_);
  auto* e = new Entry;
  b.entry_ = e;
  e->kind = EntryKind::body;
  e->component = &b;
  stand(*e);
  Object& o = b.object();
  e->scale = o.transform().lossy_scale();
  btTransform pose = pose_of(o, Vec3(0.0f), Vec3(1.0f));
  btTransform to_local = pose.inverse();

  bool any_layer = false;
  auto compound = std::make_unique<btCompoundShape>();
  for (Collider* c : colliders) {
    if (c->owner_ != &b) {
      continue;
    }
    // One Bullet object has one layer and one serial for queries, and the first collider in the
    // list lends both. A body without colliders takes a new serial below.
    if (!any_layer) {
      e->layer = c->layer_;
      e->serial = c->serial_;
      any_layer = true;
    }
    Vec3 scale = c->object().transform().lossy_scale();
    e->parts.push_back(make_shape(*c, scale, nullptr));
    e->part_colliders.push_back(c);
    // The child's world pose is brought into the body's frame: with no rotation, a body at x = 10
    // and a collider at x = 12 give a child at x = 2. Scale is already baked into the part's
    // shape.
    compound->addChildShape(to_local * pose_of(c->object(), c->center_, scale),
                            e->parts.back().get());
  }
  if (!any_layer) {
    e->serial = next_serial++;
  }
  bool has_parts = !e->parts.empty();
  // Bullet treats a mass of zero as immovable, which is what a kinematic body and one with no
  // positive mass need.
  float mass = b.kinematic_ ? 0.0f : std::max(0.0f, b.mass_);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) {
    if (has_parts) {
      compound->calculateLocalInertia(mass, inertia);
    } else {
      // No shape: spin like a solid ball of radius 0.5.
      float i = 0.4f * mass * 0.25f;
      // This is 0.4 times mass times radius squared: a mass of 2 gives 0.2 about each axis.
      inertia = btVector3(i, i, i);
    }
  }
  if (has_parts) {
    e->shape = std::move(compound);
  } else {
    e->shape = std::make_unique<btEmptyShape>();
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e->shape.get(), inertia);
  info.m_startWorldTransform = pose;
  auto rb = std::make_unique<btRigidBody>(info);
  rb->setUserPointer(e);
  if (b.kinematic_) {
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setActivationState(DISABLE_DEACTIVATION);
  }
  // The flag has to be set before addRigidBody(), which would otherwise give the body the world's
  // gravity. refresh_gravity() then sets the right one, and needs entry_->bt to be in place.
  rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  e->bt = std::move(rb);
  auto* body = static_cast<btRigidBody*>(e->bt.get());
  dynamics.addRigidBody(body);
  refresh_gravity(b);
  if (mass > 0.0f) {
    body->setLinearVelocity(to_bt(velocity));
    body->setAngularVelocity(to_bt(spin));
  }
  e->placed_version = o.transform().version();
}

void PhysicsWorld::Impl::build(CharacterMover& m) {
  destroy(m.entry_);
  auto* e = new Entry;
  m.entry_ = e;
  e->kind = EntryKind::mover;
  e->component = &m;
  stand(*e);
  e->serial = next_serial++;
  float radius = std::max(m.radius_, kMinExtent);
  e->shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, m.height_ - 2.0f * radius));
  e->bt = std::make_unique<btCollisionObject>();
  e->bt->setCollisionShape(e->shape.get());
  e->bt->setUserPointer(e);
  e->bt->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  e->bt->setActivationState(DISABLE_DEACTIVATION);
  // Placed before it is added, so the broadphase takes its first box at the right spot. place()
  // skips the box update, as there is no broadphase handle yet.
  place(*e);
  dynamics.addCollisionObject(e->bt.get(), btBroadphaseProxy::KinematicFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

// Puts the Bullet object where its object now stands.
void PhysicsWorld::Impl::place(Entry& e) {
  const Object& o = *e.on;
  switch (e.kind) {
    case EntryKind::collider:
      e.bt->setWorldTransform(pose_of(o, e.center, e.scale));
      break;
    case EntryKind::mover: {
      auto& m = static_cast<CharacterMover&>(*e.component);
      Vec3 middle = o.transform().position() + o.transform().rotation() * m.center();
      // The object's rotation turns the center offset but not the capsule, which stays upright.
      e.bt->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(middle)));
      break;
    }
    case EntryKind::body: {
      auto* rb = static_cast<btRigidBody*>(e.bt.get());
      btTransform pose = pose_of(o, Vec3(0.0f), Vec3(1.0f));
      rb->setWorldTransform(pose);
      if (!rb->isKinematicObject()) {
        // A teleport: no swept motion between the old and new pose.
        rb->setInterpolationWorldTransform(pose);
        if (!rb->isStaticObject()) {
          rb->activate(true);
        }
      }
      break;
    }
  }
  // Bullet is told not to refresh the boxes of static objects by itself, so without this call
  // queries would go on looking for a moved collider at its old place.
  if (e.bt->getBroadphaseHandle()) {
    dynamics.updateSingleAabb(e.bt.get());
  }
  mark_placed(e, o.transform().version());
}

void PhysicsWorld::Impl::mark_placed(Entry& e, std::uint64_t version) {
  e.placed_version = version;
}

void PhysicsWorld::Impl::follow(Entry& e) {
  const Transform& t = e.on->transform();
  std::uint64_t version = t.version();
  // The version tells whether the transform changed since the entry was last placed. It also
  // matches when step() wrote the pose itself, so a body is not teleported to where it already is.
  if (version == e.placed_version) {
    return;
  }
  // Movers are left out because their size does not depend on the object's scale.
  if (e.kind != EntryKind::mover && !same_scale(t.lossy_scale(), e.scale)) {
    // A new scale needs a new shape: rebuilt (and placed) by reconcile().
    if (e.kind == EntryKind::body) {
      changed(static_cast<Body&>(*e.component));
    } else {
      changed(static_cast<Collider&>(*e.component));
    }
    mark_placed(e, version);
    return;
  }
  place(e);
}

void PhysicsWorld::Impl::list_moved(Object& o) {
  const std::size_t at = o.id().index;
  for (Entry* e = at < placed_on.size() ? placed_on[at] : nullptr; e; e = e->next_on) {
    // moved_at doubles as the mark for being listed, so an object moved ten times between steps is
    // still placed once. The pointer is compared because the index alone does not prove that it is
    // the same object.
    if (e->on == &o && e->moved_at == physics_detail::kNotMoved) {
      e->moved_at = static_cast<std::uint32_t>(moved_entries.size());
      moved_entries.push_back(e);
    }
  }
}

void PhysicsWorld::Impl::on_moved(Object& object) {
  list_moved(object);
  // What stands under it moved with it: only the mirrored part of its subtree is walked.
  subtree.clear();
  // A child that is not mirrored is skipped with all that is below it. This relies on mirrored()
  // being true for the objects on the way down to one that carries an entry.
  for (Object* child : object.children()) {
    if (child->transform().mirrored()) {
      subtree.push_back(child);
    }
  }
  while (!subtree.empty()) {
    Object* o = subtree.back();
    subtree.pop_back();
    list_moved(*o);
    for (Object* child : o->children()) {
      if (child->transform().mirrored()) {
        subtree.push_back(child);
      }
    }
  }
}

void PhysicsWorld::Impl::place_moved() {
  // follow() either places an entry or marks its component dirty, so the list does not change
  // under the loop. Shapes for new scales are built by reconcile() once the list is empty.
  for (Entry* e : moved_entries) {
    if (e) {
      e->moved_at = physics_detail::kNotMoved;
      follow(*e);
    }
  }
  moved_entries.clear();
  reconcile();
}

// --- Impl: the step ------------------------------------------------------------------------

void PhysicsWorld::Impl::step(float dt) {
  prepare();
  for (Body* b : bodies) {
    if (b->pending_force_ == Vec3(0.0f)) {
      continue;
    }
    if (b->entry_) {
      auto* rb = static_cast<btRigidBody*>(b->entry_->bt.get());
      if (!rb->isStaticOrKinematicObject()) {
        rb->applyCentralForce(to_bt(b->pending_force_));
        rb->activate(true);
      }
    }
    // Forces last for one step. They are dropped even when the body could not take them, so they
    // do not pile up on a kinematic one.
    b->pending_force_ = Vec3(0.0f);
  }
  if (bodies.empty()) {
    // Nothing for Bullet to simulate, yet its step would visit every collision object twice
    // (re-boxing those it takes for active, many of the placed colliders among them, and
    // tagging islands): O(colliders) a step, where placed colliders are boxed when they move
    // (place()). Only the broadphase's own upkeep runs: its tree balancing and the pairs a
    // body will need once one comes.
    broadphase.calculateOverlappingPairs(&dispatcher);
  } else {
    // With 0 substeps Bullet advances by exactly `dt` in one go, without a clock of its own or
    // interpolated poses.
    dynamics.stepSimulation(dt, 0);
  }
  for (Body* b : bodies) {
    Entry* e = b->entry_;
    if (!e) {
      continue;
    }
    auto* rb = static_cast<btRigidBody*>(e->bt.get());
    // A sleeping body has not moved, so its transform is left alone and nothing below it has to
    // follow.
    if (rb->isStaticOrKinematicObject() || !rb->isActive()) {
      continue;
    }
    const btTransform& pose = rb->getWorldTransform();
    Transform& t = e->object().transform();
    t.set_position(to_vec(pose.getOrigin()));
    t.set_rotation(to_quat(pose.getRotation()));
    // Writing the transform changed its version. Recording it here keeps place_moved() from taking
    // the result for a teleport, which would wake the body again on each step.
    mark_placed(*e, t.version());
  }
  // Trigger volumes and colliders under bodies follow before overlaps are measured.
  place_moved();
  find_trigger_entries();
}

// For each trigger volume, a box query finds candidates, an exact test confirms them, and the
// objects found are compared with those of the previous step. Only newcomers are queued.
void PhysicsWorld::Impl::find_trigger_entries() {
  for (Collider* c : triggers) {
    Entry* t = c->entry_;
    if (!t) {
      continue;
    }
    Object& trigger_object = c->object();
    bool trigger_moves = carries_body_or_mover(trigger_object);
    btVector3 lo;
    btVector3 hi;
    t->shape->getAabb(t->bt->getWorldTransform(), lo, hi);
    candidates.clear();
    BoxQuery query(candidates);
    broadphase.aabbTest(lo, hi, query);
    // The broadphase gives no dependable order; sorting by serial makes hooks fire in a repeatable
    // one.
    std::sort(candidates.begin(), candidates.end(),
              [](const Entry* a, const Entry* b) { return a->serial < b->serial; });

    inside.clear();
    for (Entry* other : candidates) {
      if (other == t || other->trigger) {
        continue;
      }
      // An entry needs a body or a mover on one side (the other side's own entry when it
      // is one; otherwise its object, for a collider standing beside a mover or under a
      // body without being part of its shape).
      if (!trigger_moves && other->kind == EntryKind::collider &&
          !carries_body_or_mover(other->object())) {
        continue;
      }
      OverlapCallback overlap(t->bt.get(), parts);
      dynamics.contactPairTest(t->bt.get(), other->bt.get(), overlap);
      std::sort(overlap.parts.begin(), overlap.parts.end());
      for (int part : overlap.parts) {
        Object& o = other->object_of_part(part);
        // A trigger volume on a body's own object would otherwise report that body as entering
        // itself.
        if (&o == &trigger_object) {
          continue;
        }
        if (std::find(inside.begin(), inside.end(), o.id()) == inside.end()) {
          inside.push_back(o.id());
          // An object that stays inside is found in the previous set and queued only once. One
          // that leaves drops out of the set, so coming back counts as a new entry.
          bool was_inside = std::find(c->overlapping_.begin(), c->overlapping_.end(), o.id()) !=
                            c->overlapping_.end();
          if (!was_inside) {
            pending_entries.push_back({trigger_object.ref(), o.ref()});
          }
        }
      }
    }
    // The set just measured replaces the old one whole, and the old vector's memory serves as the
    // buffer for the next trigger.
    c->overlapping_.swap(inside);
  }
}

}  // namespace wb
