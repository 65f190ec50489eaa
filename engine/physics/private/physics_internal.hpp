#pragma once
// Private to wb_physics: the Bullet state behind PhysicsWorld and the components.

#include <btBulletDynamicsCommon.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "pairing_broadphase.hpp"
#include "registered.hpp"

namespace wb::physics_detail {

enum class EntryKind { collider, body, mover };

inline constexpr std::uint32_t kNotMoved = UINT32_MAX;

// One Bullet collision object standing in the world, for a lone collider, a body (with the
// colliders that make its shape) or a character mover.
struct Entry {
  EntryKind kind = EntryKind::collider;
  Component* component = nullptr;
  std::uint64_t serial = 0;  // registration order of the component, for a stable order
  bool trigger = false;
  std::int32_t layer = 0;

  std::unique_ptr<btCollisionObject> bt;  // a btRigidBody for bodies
  // Shared between lone colliders of the same shape and size (Impl::shared_shape).
  std::shared_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a body's compound
  std::vector<Collider*> part_colliders;                 // by compound child index
  std::unique_ptr<btTriangleMesh> mesh;

  Object* on = nullptr;                // the object it stands for (see Impl::placed_on)
  ObjectId on_id;                      // its handle, kept should the object go first
  Entry* next_on = nullptr;            // the next entry standing for an object of its index
  std::uint32_t moved_at = kNotMoved;  // its place in Impl::moved_entries, while listed
  Vec3 scale{1.0f};                    // object scale baked into the shape
  Vec3 center{0.0f};                   // a lone collider's center (a change rebuilds the entry)
  std::uint64_t placed_version = 0;    // Transform::version() when last placed

  Object& object() const { return component->object(); }
  // The object of a compound child (for a body) or the entry's own object.
  Object& object_of_part(int part) const;
};

inline Entry* entry_of(const btCollisionObject* o) {
  return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

inline btVector3 to_bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 to_vec(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion to_bt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat to_quat(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}

// True when `o` is `root` or lies under it.
bool in_subtree(const Object& o, const Object& root);

struct SweepHit {
  bool hit = false;
  float fraction = 1.0f;
  Vec3 normal{0.0f};
  Vec3 point{0.0f};  // where the capsule touched the surface
};

}  // namespace wb::physics_detail

namespace wb {

struct PhysicsWorld::Impl : World::MoveListener {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  physics_detail::PairingBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  Vec3 gravity{0.0f, -9.81f, 0.0f};

  physics_detail::Registered<Collider> colliders;
  physics_detail::Registered<Body> bodies;
  physics_detail::Registered<CharacterMover> movers;
  // The colliders that are trigger volumes, in the order of `colliders` (made again with
  // the build): each step tests these, not every collider.
  std::vector<Collider*> triggers;
  std::uint64_t next_serial = 1;
  bool structure_dirty = false;

  struct PendingEntry {
    ObjectRef trigger;
    ObjectRef other;
  };
  std::vector<PendingEntry> pending_entries;
  // Scratch lists reused from step to step.
  std::vector<physics_detail::Entry*> candidates;
  std::vector<int> parts;
  // The world whose objects the entries stand for. Each entry's object is mirrored there
  // (World::mirror), and the world tells of every move of it or of an object above it
  // (on_moved): the entries that moved are listed as they move, each once, so bringing
  // Bullet up to date costs what stands in it and moved, not what exists or moved.
  World* world = nullptr;
  std::vector<physics_detail::Entry*> moved_entries;  // a removed entry leaves a blank
  std::vector<Object*> subtree;  // scratch: the objects under a moved one that are mirrored
  void on_moved(Object& object) override;
  void list_moved(Object& o);
  // Entries by the index of the object they stand for: the first of a chain linked through
  // Entry::next_on (a moved object's entries are found without hashing).
  std::vector<physics_detail::Entry*> placed_on;
  std::vector<ObjectId> inside;
  // Recovery's scratch: the bodies a capsule's bounds touch, and an object that stands in
  // for one part of a body at a time (Bullet's test against a whole compound shape
  // allocates every time; one part against the capsule does not).
  std::vector<const btCollisionObject*> touched_bodies;
  btCollisionObject part_probe;

  // --- registration (from the components) --------------------------------------------
  void add(PhysicsWorld& owner, Collider& c);
  void remove(Collider& c);
  void changed(Collider& c);
  void add(PhysicsWorld& owner, Body& b);
  void remove(Body& b);
  void changed(Body& b);
  void add(PhysicsWorld& owner, CharacterMover& m);
  void remove(CharacterMover& m);
  void changed(CharacterMover& m);
  void refresh_gravity(Body& b);

  // Builds what registration changed, then places everything whose object moved. Runs
  // before every step and every query, so queries see this frame's transforms.
  void prepare();
  void reconcile();
  void place_moved();
  void follow(physics_detail::Entry& e);
  // Remembers the world it is added to and listens to the moves of what it mirrors there.
  void meet(World& w);

  void step(float dt);
  void find_trigger_entries();

  // --- queries -------------------------------------------------------------------------
  // Sweeps the mover's capsule from `from` to `to` (capsule middles), ignoring trigger
  // volumes, the mover's own object tree, surfaces it moves along or away from, and
  // surfaces whose normal's Y is below `min_normal_y`.
  physics_detail::SweepHit sweep(const CharacterMover& m, const Vec3& from, const Vec3& to,
                                 float min_normal_y = -2.0f);
  // Pushes a capsule middle at `p` out of whatever it overlaps.
  Vec3 recover(const CharacterMover& m, Vec3 p);
  void move_character(CharacterMover& m, const Vec3& delta);

  // --- building --------------------------------------------------------------------------
  void build(Collider& c);
  void build(Body& b);
  void build(CharacterMover& m);
  void destroy(physics_detail::Entry*& e);
  void place(physics_detail::Entry& e);
  void mark_placed(physics_detail::Entry& e, std::uint64_t version);
  void stand(physics_detail::Entry& e);  // enters a new entry into placed_on
  // The registered Body on `o` or its nearest ancestor that has one.
  Body* body_of(const Object& o) const;
  // A registered Body on `o` or above it, or a registered CharacterMover on `o`.
  bool carries_body_or_mover(const Object& o) const;
  btTransform pose_of(const Object& o, const Vec3& center, const Vec3& scale) const;
  // The sizes a box, sphere or capsule collider hands to Bullet at `scale`: a box's half
  // extents (a, b, c), a sphere's radius (a), a capsule's radius (a) and full height (b).
  // Colliders of equal keys have equal shapes; a mesh collider's key says only its shape.
  struct ShapeKey {
    int shape;
    float a, b, c;
    auto operator<=>(const ShapeKey&) const = default;
  };
  static ShapeKey shape_key(const Collider& c, const Vec3& scale);
  std::unique_ptr<btCollisionShape> make_shape(const Collider& c, const Vec3& scale,
                                               std::unique_ptr<btTriangleMesh>* mesh) const;
  // The shape of a lone box, sphere or capsule collider, shared with every other of the same
  // shape and size while any of them stands: a crowd of one kind of creature reads one shape
  // when its boxes are refitted, not one each. Mesh colliders get a shape of their own.
  std::shared_ptr<btCollisionShape> shared_shape(const Collider& c, const Vec3& scale,
                                                 std::unique_ptr<btTriangleMesh>* mesh);
  std::map<ShapeKey, std::weak_ptr<btCollisionShape>> shared_shapes;
  std::size_t shared_shapes_purge_at = 64;  // forgets the shapes no collider uses past this
};

}  // namespace wb
