// A stress scene of many enemies, timed beside the limit of each figure in the same run.
//
// The scene is built from constants and a seed: a 100 × 100 m ground, 16 boxes of
// 2 × 4 × 2 m, a player walking a circle of radius 20 m at 0.5 rad/s, and N enemies, each
// with a capsule collider, a fire point at its mouth and a health bar, as in the levels.
//
//   hook    N behaviours with an empty per-frame hook.
//   logic   the levels' mission logic: every frame the distance to the player picks a band
//           (bite under 2 m, chase under 30 m); chasing turns towards the player with a
//           factor of 4 × frame time and closes in with 0.5 × frame time. Every physics
//           step every enemy casts its 2 m bite ray from the fire point, and one that meets
//           the player drains the player's health bar.
//   peer    the scene the side-by-side with another engine ran: every frame every enemy
//           turns towards the player, moves towards it and casts its 2 m ray.
//   agents  N navigation agents on a walkable mesh of the same ground (the boxes cut out of
//           it), each chasing the player through the crowd every frame.
//
// The limit of each figure runs in the same process, on the same machine, taking turns
// with the engine's scene:
//   hook    N hooks in one block of memory, each 16 bytes with the live and started flags
//           the engine tests, called through a list of pointers: test both, call virtually.
//   logic   the same math as a plain loop over arrays, moving the same colliders (static
//   peer    objects that do not pair with each other) and casting the same rays straight
//           on a Bullet collision world holding the same shapes.
//   agents  the same agents straight on Detour's crowd: the same mesh, crowd settings, start
//           points and chase (the shared target searched once a frame, slid along each
//           corridor, a new path when that fails), then the crowd's update.
// The ratio (engine / limit) is the figure that counts; absolute times vary by machine.
//
// Output, one line per case and N that scripts can read:
//   stress case=logic N=1000 us_per_frame=… us_per_enemy=… limit_us_per_enemy=… ratio=…
//          rays_per_frame=…
// (rays_per_frame on logic and peer, ns_per_hook on hook), then the world's own split of
// its frame by phase, in µs per frame, measured in a separate run of the same scene:
//   phases case=logic N=1000 behaviours_us=… physics_us=… navigation_us=… animation_us=…
//          other_us=… rays_us=…
// where rays_us is what the rays add (a full frame less one without rays), and a closing
// line per case on how the cost per enemy grows from N to 10 N over equal windows:
//   growth case=logic from=1000 to=10000 frames=600 per_enemy_ratio=…
//
// Every N runs the same number of frames, so the figures of different N compare the same
// stretch of the chase. Usage:
//   stress [--frames N] [--counts 0,100,1000,10000] [--cases hook,logic,peer,agents]

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/frame_phases.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/nav/walkable.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/elements.hpp"
#include "plain_hook.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr float kGround = 100.0f;
constexpr float kCircle = 20.0f;
constexpr float kPlayerSpeed = 0.5f;  // radians per second
constexpr float kBiteBand = 2.0f;
constexpr float kChaseBand = 30.0f;
constexpr float kRay = 2.0f;
constexpr float kDrain = 0.02f;  // of the player's bar per second of biting
constexpr std::uint64_t kSeed = 20261224;

using wb::Quat;
using wb::Vec3;

// The player: walks the circle, facing along it.
class StressPlayer : public wb::Component {
  WB_TYPE(StressPlayer)
 public:
  float angle = 0.0f;
  void on_frame() override {
    angle += kPlayerSpeed * world().time().frame_time();
    object().transform().set_position(circle_point(angle));
    object().transform().set_rotation(wb::look_rotation({-std::sin(angle), 0.0f, std::cos(angle)}));
  }
  static Vec3 circle_point(float a) { return {kCircle * std::cos(a), 1.0f, kCircle * std::sin(a)}; }
};
const wb::TypeInfo& StressPlayer::static_type() {
  static const wb::TypeInfo info = wb::describe<StressPlayer>("StressPlayer").build();
  return info;
}

// Where an enemy's bite ray starts, in its own axes: the fire point at its mouth.
constexpr Vec3 kMouth{0.0f, 0.3f, 0.6f};

// What the enemies of one scene share: the player's health bar and a tally of the rays.
struct EnemyShared {
  wb::ComponentRef<wb::Image> player_health;
  long rays = 0;
};

// An enemy's 2 m ray from its fire point along its forward axis; one that meets the player
// drains the player's bar by a step's worth (`seconds`), as the missions' bite does.
void cast_bite_ray(wb::World& world, const wb::ObjectRef& fire_point, EnemyShared& shared,
                   float seconds) {
  wb::Object* mouth = fire_point.get();
  auto* physics = world.system<wb::PhysicsWorld>();
  if (!mouth || !physics) {
    return;
  }
  ++shared.rays;
  const wb::Transform& m = mouth->transform();
  if (auto hit = physics->ray_cast(m.position(), m.forward(), kRay); hit && hit->tag == "Player") {
    if (auto* bar = shared.player_health.get()) {
      bar->set_fill(bar->fill() - kDrain * seconds);
    }
  }
}

// The facing and closing steps towards `target`: a turn by the factor 4 × frame time, a
// move over 0.5 × frame time of the flat distance.
void turn_and_close(wb::Transform& t, const Vec3& target, float dt) {
  Vec3 to = target - t.position();
  to.y = 0.0f;
  t.set_rotation(wb::slerp_clamped(t.rotation(), wb::look_rotation(to), 4.0f * dt));
  t.set_position(
      wb::lerp_clamped(t.position(), Vec3(target.x, t.position().y, target.z), 0.5f * dt));
}

// What the stress scene's enemies carry, whatever they run.
class Enemy : public wb::Component {
 public:
  bool rays = true;
  EnemyShared* shared = nullptr;
  wb::ComponentRef<wb::Image> health;
  wb::ObjectRef fire_point;

 protected:
  // As the missions do: the player found by tag every frame (an indexed, O(1) lookup).
  wb::Object* player() { return world().find_with_tag("Player"); }
};

// An enemy running the levels' band logic: it moves in its per-frame hook and casts its
// bite ray in every physics step.
class StressEnemy final : public Enemy {
  WB_TYPE(StressEnemy)
 public:
  void on_frame() override {
    wb::Object* target = player();
    if (!target) {
      return;
    }
    wb::Transform& t = object().transform();
    const Vec3 at = target->transform().position();
    const float d = wb::distance(t.position(), at);
    if (d >= kBiteBand && d < kChaseBand) {
      turn_and_close(t, at, world().time().frame_time());
    }
  }

  void on_physics_step() override {
    if (rays) {
      cast_bite_ray(world(), fire_point, *shared, kStep);
    }
  }
};
const wb::TypeInfo& StressEnemy::static_type() {
  static const wb::TypeInfo info = wb::describe<StressEnemy>("StressEnemy").build();
  return info;
}

// The peer's enemy: every frame it turns towards the player, moves towards it and casts its
// ray, whatever the distance.
class PeerEnemy final : public Enemy {
  WB_TYPE(PeerEnemy)
 public:
  void on_frame() override {
    wb::Object* target = player();
    if (!target) {
      return;
    }
    const float dt = world().time().frame_time();
    turn_and_close(object().transform(), target->transform().position(), dt);
    if (rays) {
      cast_bite_ray(world(), fire_point, *shared, dt);
    }
  }
};
const wb::TypeInfo& PeerEnemy::static_type() {
  static const wb::TypeInfo info = wb::describe<PeerEnemy>("PeerEnemy").build();
  return info;
}

// Seeded places: the boxes, then the enemies, always the same for a seed.
struct Layout {
  std::vector<Vec3> boxes;
  std::vector<Vec3> enemies;
  Layout(int enemies_count, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> across(-kGround / 2 + 4.0f, kGround / 2 - 4.0f);
    for (int i = 0; i < 16; ++i) {
      boxes.push_back({across(rng), 2.0f, across(rng)});
    }
    for (int i = 0; i < enemies_count; ++i) {
      enemies.push_back({across(rng), 0.9f, across(rng)});
    }
  }
};

// The engine's scene, its enemies of type Enemy (StressEnemy or PeerEnemy).
template <typename Enemy>
struct EngineScene {
  wb::World world;
  EnemyShared shared;
  long frames = 0;

  EngineScene(const Layout& layout, bool rays) {
    world.add_system(std::make_unique<wb::PhysicsWorld>());
    wb::Object& ground = world.create_object("Ground");
    ground.transform().set_position({0.0f, -0.5f, 0.0f});
    ground.add<wb::BoxCollider>().set_size({kGround, 1.0f, kGround});
    world.awaken(ground);
    for (const Vec3& p : layout.boxes) {
      wb::Object& box = world.create_object("Box");
      box.transform().set_position(p);
      box.add<wb::BoxCollider>().set_size({2.0f, 4.0f, 2.0f});
      world.awaken(box);
    }
    wb::Object& player = world.create_object("Player");
    player.set_tag("Player");
    player.transform().set_position(StressPlayer::circle_point(0.0f));
    player.add<StressPlayer>();
    player.add<wb::CapsuleCollider>();
    shared.player_health = wb::ComponentRef<wb::Image>(&player.add<wb::Image>());
    world.awaken(player);

    for (const Vec3& p : layout.enemies) {
      wb::Object& enemy = world.create_object("Enemy");
      enemy.set_tag("Enemy");
      enemy.transform().set_position(p);
      enemy.add<wb::CapsuleCollider>();
      wb::Object& mouth = world.create_object("firepoint", &enemy);
      mouth.transform().set_local_position(kMouth);
      wb::Object& bar = world.create_object("health", &enemy);
      auto& image = bar.add<wb::Image>();
      auto& logic = enemy.add<Enemy>();
      logic.rays = rays;
      logic.shared = &shared;
      logic.fire_point = mouth.ref();
      logic.health = wb::ComponentRef<wb::Image>(&image);
      world.awaken(enemy);
    }
    world.frame(kFrame);  // scene-start hooks; colliders enter the physics world
    shared.rays = 0;
  }

  void frame() {
    world.frame(kFrame);
    ++frames;
  }
  double rays_per_frame() const {
    return frames > 0 ? static_cast<double>(shared.rays) / static_cast<double>(frames) : 0.0;
  }
};

// The same scene as plain arrays and a bare Bullet collision world: what both limits share.
class BulletScene {
 public:
  explicit BulletScene(const Layout& layout)
      : dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &config_),
        ground_shape_(btVector3(kGround / 2, 0.5f, kGround / 2)),
        box_shape_(btVector3(1.0f, 2.0f, 1.0f)),
        capsule_shape_(0.5f, 1.0f) {
    add(ground_shape_, {0.0f, -0.5f, 0.0f}, 0);
    for (const Vec3& p : layout.boxes) {
      add(box_shape_, p, 0);
    }
    player_ = add(capsule_shape_, StressPlayer::circle_point(0.0f), 1);
    for (const Vec3& p : layout.enemies) {
      enemy_objects_.push_back(add(capsule_shape_, p, 2));
      position_.push_back(p);
      rotation_.push_back(wb::identity_rotation());
      moved_.push_back(0);
    }
    world_.updateAabbs();
    // A moved static box only refits the tree. Left to itself, Bullet's broadphase would
    // also walk both trees against each moved box looking for pairs that the filter then
    // refuses (static objects never pair with each other); the engine's broadphase skips
    // that walk (engine/physics/pairing_broadphase.cpp), so the limit does not pay it either.
    broadphase_.m_deferedcollide = true;
  }

  void set_rays(bool rays) { with_rays_ = rays; }
  float health() const { return health_; }
  double rays_per_frame() const {
    return frames_ > 0 ? static_cast<double>(rays_) / static_cast<double>(frames_) : 0.0;
  }

 protected:
  // The player walks on; its collider follows at once (the engine places a moved collider
  // at the first query after the move, before any ray can see it).
  Vec3 walk_player(float dt) {
    ++frames_;
    angle_ += kPlayerSpeed * dt;
    const Vec3 target = StressPlayer::circle_point(angle_);
    btTransform moved;
    moved.setIdentity();
    moved.setOrigin(btVector3(target.x, target.y, target.z));
    player_->setWorldTransform(moved);
    world_.updateSingleAabb(player_);
    return target;
  }

  // The turning and closing step of enemy `i` towards `target`.
  void chase(std::size_t i, const Vec3& target, float dt) {
    Vec3 to = target - position_[i];
    to.y = 0.0f;
    rotation_[i] = wb::slerp_clamped(rotation_[i], wb::look_rotation(to), 4.0f * dt);
    position_[i] =
        wb::lerp_clamped(position_[i], Vec3(target.x, position_[i].y, target.z), 0.5f * dt);
    moved_[i] = 1;
  }

  // Enemy `i`'s collider where the enemy now stands, if it moved.
  void place(std::size_t i) {
    if (!moved_[i]) {
      return;
    }
    moved_[i] = 0;
    const Vec3& p = position_[i];
    const Quat& r = rotation_[i];
    btTransform t(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
    enemy_objects_[i]->setWorldTransform(t);
    world_.updateSingleAabb(enemy_objects_[i]);
  }

  // Enemy `i`'s 2 m ray from its mouth; meeting the player drains its bar.
  void ray(std::size_t i, float seconds) {
    if (!with_rays_) {
      return;
    }
    ++rays_;
    const Vec3 forward = rotation_[i] * wb::kForward;
    const Vec3 from = position_[i] + rotation_[i] * kMouth;
    const Vec3 to = from + forward * kRay;
    btCollisionWorld::ClosestRayResultCallback hit(btVector3(from.x, from.y, from.z),
                                                   btVector3(to.x, to.y, to.z));
    world_.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
    if (hit.hasHit() && hit.m_collisionObject->getUserIndex() == 1) {
      health_ = std::max(0.0f, health_ - kDrain * seconds);
    }
  }

  // The number of fixed physics steps that this frame's time completes, counted as the
  // engine's world counts them.
  int fixed_steps(float dt) {
    accumulated_ += dt;
    int steps = 0;
    while (accumulated_ + 1e-6 >= wb::Time::kFixedStep) {
      accumulated_ -= wb::Time::kFixedStep;
      ++steps;
    }
    return steps;
  }
  // Every collider whose enemy moved since it was last placed follows it (a physics step).
  void place_moved() {
    for (std::size_t i = 0; i < enemies(); ++i) {
      place(i);
    }
  }
  bool rays() const { return with_rays_; }
  void restart_tally() {
    rays_ = 0;
    frames_ = 0;
  }
  std::size_t enemies() const { return position_.size(); }
  const Vec3& position(std::size_t i) const { return position_[i]; }

 private:
  // Fixed colliders, enemies' included, are static objects that never pair with each other
  // (the filter the engine gives its placed colliders).
  btCollisionObject* add(btCollisionShape& shape, const Vec3& p, int tag) {
    auto object = std::make_unique<btCollisionObject>();
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(p.x, p.y, p.z));
    object->setWorldTransform(t);
    object->setCollisionShape(&shape);
    object->setUserIndex(tag);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world_.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects_.push_back(std::move(object));
    return objects_.back().get();
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  btBoxShape ground_shape_;
  btBoxShape box_shape_;
  btCapsuleShape capsule_shape_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  btCollisionObject* player_ = nullptr;
  std::vector<btCollisionObject*> enemy_objects_;
  std::vector<Vec3> position_;
  std::vector<Quat> rotation_;
  std::vector<char> moved_;
  float angle_ = 0.0f;
  float health_ = 1.0f;
  double accumulated_ = 0.0;
  bool with_rays_ = true;
  long rays_ = 0;
  long frames_ = 0;
};

// The logic case's limit: the band logic every frame; every physics step the moved
// colliders follow, then every enemy casts its ray.
class LogicLimit : public BulletScene {
 public:
  LogicLimit(const Layout& layout, bool rays) : BulletScene(layout) {
    set_rays(rays);
    frame(static_cast<float>(kFrame));  // as the engine's scene starts with one frame
    restart_tally();
  }

  void frame(float dt) {
    const Vec3 target = walk_player(dt);
    for (std::size_t i = 0; i < enemies(); ++i) {
      const float d = wb::distance(position(i), target);
      if (d >= kBiteBand && d < kChaseBand) {
        chase(i, target, dt);
      }
    }
    for (int step = fixed_steps(dt); step > 0; --step) {
      place_moved();
      for (std::size_t i = 0; i < enemies(); ++i) {
        ray(i, kStep);
      }
    }
  }
};

// The peer case's limit: every enemy turns, moves, and casts its ray from where it now stands.
class PeerLimit : public BulletScene {
 public:
  PeerLimit(const Layout& layout, bool rays) : BulletScene(layout) {
    set_rays(rays);
    frame(static_cast<float>(kFrame));
    restart_tally();
  }

  void frame(float dt) {
    const Vec3 target = walk_player(dt);
    for (std::size_t i = 0; i < enemies(); ++i) {
      chase(i, target, dt);
      if (rays()) {  // a query places what moved before it looks
        place(i);
        ray(i, dt);
      }
    }
    for (int step = fixed_steps(dt); step > 0; --step) {
      place_moved();
    }
  }
};

// --- hook: empty per-frame hooks ----------------------------------------------------------

class StressHook : public wb::Component {
  WB_TYPE(StressHook)
 public:
  void on_frame() override {}
};
const wb::TypeInfo& StressHook::static_type() {
  static const wb::TypeInfo info = wb::describe<StressHook>("StressHook").build();
  return info;
}

struct HookScene {
  wb::World world;
  explicit HookScene(int count) {
    for (int i = 0; i < count; ++i) {
      wb::Object& o = world.create_object("Hook");
      o.add<StressHook>();
      world.awaken(o);
    }
    world.frame(kFrame);
  }
};

// The limit: the same number of empty hooks, packed in one block of memory (16 bytes each,
// plain_hook.hpp) and called through a list of pointers, testing that each is live and
// started first.
using stress::PlainHook;
static_assert(sizeof(PlainHook) == 16);
struct PlainHookScene {
  std::vector<PlainHook> pool;
  std::vector<PlainHook*> hooks;
  explicit PlainHookScene(int count) : pool(static_cast<std::size_t>(count)) {
    for (PlainHook& h : pool) {
      hooks.push_back(&h);
    }
  }
  void frame() {
    for (PlainHook* hook : hooks) {
      if (hook->live && hook->started) {
        hook->on_frame();
      }
    }
  }
};

// --- agents: navigation agents chasing the player through the crowd -------------------

constexpr float kAgentSpeed = 3.0f;
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentHeight = 2.0f;
constexpr float kTargetReach = 5.0f;
constexpr int kCorridorSlides = 15;  // slides of the target before a fresh search
constexpr int kMaxPath = 256;

// Chases the player: a new destination every frame, as the levels' hunters do.
class StressChaser : public wb::Component {
  WB_TYPE(StressChaser)
 public:
  wb::ComponentRef<wb::NavAgent> agent;
  void on_frame() override {
    if (wb::Object* player = world().find_with_tag("Player")) {
      if (wb::NavAgent* a = agent.get()) {
        a->set_destination(player->transform().position());
      }
    }
  }
};
const wb::TypeInfo& StressChaser::static_type() {
  static const wb::TypeInfo info = wb::describe<StressChaser>("StressChaser").build();
  return info;
}

// The ground as a walkable mesh with the boxes cut out of it.
void build_walkable_ground(wb::World& world, const Layout& layout) {
  wb::Object& ground = world.create_object("Ground");
  ground.add<wb::Walkable>().size = {kGround, 0.0f, kGround};
  world.awaken(ground);
  for (const Vec3& p : layout.boxes) {
    wb::Object& box = world.create_object("Box");
    box.transform().set_position(p);
    box.add<wb::NavObstacle>().size = {2.0f, 4.0f, 2.0f};
    world.awaken(box);
  }
}

// Agents start at the enemies' seeded places, moved onto the mesh.
std::vector<Vec3> agent_starts(wb::Navigation& nav, const Layout& layout) {
  std::vector<Vec3> starts;
  for (const Vec3& p : layout.enemies) {
    starts.push_back(nav.nearest_point(p, 5.0f, -1).value_or(Vec3(0.0f)));
  }
  return starts;
}

struct AgentScene {
  wb::World world;
  wb::Navigation& nav = world.add_system(std::make_unique<wb::Navigation>(world));

  explicit AgentScene(const Layout& layout) {
    build_walkable_ground(world, layout);
    nav.rebuild();
    wb::Object& player = world.create_object("Player");
    player.set_tag("Player");
    player.transform().set_position(StressPlayer::circle_point(0.0f));
    player.add<StressPlayer>();
    world.awaken(player);
    for (const Vec3& at : agent_starts(nav, layout)) {
      wb::Object& o = world.create_object("Agent");
      o.transform().set_position(at);
      auto& a = o.add<wb::NavAgent>();
      a.radius = kAgentRadius;
      a.height = kAgentHeight;
      a.set_speed(kAgentSpeed);
      o.add<StressChaser>().agent = wb::ComponentRef<wb::NavAgent>(&a);
      world.awaken(o);
    }
    world.frame(kFrame);
  }
};

// The same chase straight on Detour's crowd, over the engine's mesh of the same scene.
class DetourChase {
 public:
  explicit DetourChase(const Layout& layout)
      : mesh_scene_(), nav_(mesh_scene_.add_system(std::make_unique<wb::Navigation>(mesh_scene_))) {
    build_walkable_ground(mesh_scene_, layout);
    nav_.rebuild();
    query_ = dtAllocNavMeshQuery();
    query_->init(nav_.detour_mesh(), 2048);
    const std::vector<Vec3> starts = agent_starts(nav_, layout);
    crowd_ = dtAllocCrowd();
    crowd_->init(std::max<int>(1, static_cast<int>(starts.size())), 1.0f, nav_.detour_mesh());
    wb::Navigation::configure_crowd(*crowd_);
    const dtCrowdAgentParams params =
        wb::Navigation::crowd_agent_params(kAgentRadius, kAgentHeight, kAgentSpeed);
    steering_ = params.updateFlags;
    for (const Vec3& at : starts) {
      crowd_->addAgent(&at.x, &params);
    }
    slides_.assign(starts.size(), kCorridorSlides);
  }
  ~DetourChase() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
  }
  DetourChase(const DetourChase&) = delete;
  DetourChase& operator=(const DetourChase&) = delete;

  void frame(float dt) {
    angle_ += kPlayerSpeed * dt;
    const Vec3 target = StressPlayer::circle_point(angle_);
    // Every agent chases the same point: its polygon is searched once a frame.
    const float reach[3] = {kTargetReach, kTargetReach, kTargetReach};
    dtPolyRef end_ref = 0;
    float end[3];
    query_->findNearestPoly(&target.x, reach, &filter_, &end_ref, end);
    for (int i = 0; i < crowd_->getAgentCount() && end_ref != 0; ++i) {
      dtCrowdAgent* ag = crowd_->getEditableAgent(i);
      if (!ag->active) {
        continue;
      }
      dtPathCorridor& corridor = ag->corridor;
      int& slides = slides_[static_cast<std::size_t>(i)];
      bool planned = false;
      if (slides < kCorridorSlides) {
        ++slides;
        planned = corridor.moveTargetPosition(end, query_, &filter_) &&
                  corridor.getLastPoly() == end_ref && dtVdist(corridor.getTarget(), end) <= 1e-3f;
      }
      if (!planned) {
        slides = 0;
        int count = 0;
        query_->findPath(corridor.getFirstPoly(), end_ref, corridor.getPos(), end, &filter_, path_,
                         &count, kMaxPath);
        if (count == 0) {
          continue;
        }
        corridor.setCorridor(end, path_, count);
      }
      ag->targetState = DT_CROWDAGENT_TARGET_VALID;
      ag->targetRef = end_ref;
      dtVcopy(ag->targetPos, end);
      ag->targetPathqRef = DT_PATHQ_INVALID;
      ag->targetReplan = false;
      ag->ncorners = corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                          DT_CROWDAGENT_MAX_CORNERS, query_, &filter_);
      // As the engine's agents do: avoidance only with neighbours seen last step; alone, an
      // agent keeps exactly to its path.
      ag->params.updateFlags =
          ag->nneis > 0 ? steering_
                        : static_cast<unsigned char>(steering_ & ~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    crowd_->update(dt, nullptr);
  }

 private:
  wb::World mesh_scene_;
  wb::Navigation& nav_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter filter_;
  dtPolyRef path_[kMaxPath];
  std::vector<int> slides_;
  unsigned char steering_ = 0;
  float angle_ = 0.0f;
};

// Timed in the thread's own processor time, the clock the world measures its phases with
// (wb::frame_phase_clock): on a machine shared with builds, the wall clock also counts the
// time the benchmark waited for a core.
template <typename Frame>
double us_per_frame(int frames, Frame&& frame) {
  // A few frames first, so the first-use costs are out of the figure.
  for (int i = 0; i < 10; ++i) {
    frame();
  }
  const double start = wb::frame_phase_clock();
  for (int i = 0; i < frames; ++i) {
    frame();
  }
  return 1e6 * (wb::frame_phase_clock() - start) / frames;
}

// µs per frame of each scene, timed side by side: after a few frames each, the scenes take
// turns in blocks of a tenth of the run, so that a machine shared with builds, whose load
// comes and goes over seconds, weighs on each of them alike. Each scene runs `frames`
// frames in all, in order, as it would alone.
std::vector<double> us_per_frame_side_by_side(int frames,
                                              const std::vector<std::function<void()>>& scenes) {
  constexpr int kRounds = 10;
  for (const auto& frame : scenes) {
    for (int i = 0; i < 10; ++i) {
      frame();
    }
  }
  std::vector<double> seconds(scenes.size(), 0.0);
  for (int done = 0; done < frames;) {
    const int block = std::min(frames - done, std::max(1, frames / kRounds));
    for (std::size_t s = 0; s < scenes.size(); ++s) {
      const double start = wb::frame_phase_clock();
      for (int i = 0; i < block; ++i) {
        scenes[s]();
      }
      seconds[s] += wb::frame_phase_clock() - start;
    }
    done += block;
  }
  for (double& s : seconds) {
    s *= 1e6 / frames;
  }
  return seconds;
}

std::vector<std::string> split_at_commas(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    items.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  return items;
}

std::vector<int> parse_counts(std::string_view text) {
  std::vector<int> counts;
  for (const std::string& item : split_at_commas(text)) {
    counts.push_back(std::atoi(item.c_str()));
  }
  return counts;
}

// The world's own split of a frame, µs per frame by phase, over a separate run.
template <typename Scene>
std::array<double, wb::kFramePhaseCount> phase_split(Scene& scene, int frames) {
  wb::FramePhaseTimes times;
  scene.world.measure_phases(&times);
  for (int i = 0; i < frames; ++i) {
    scene.world.frame(kFrame);
  }
  scene.world.measure_phases(nullptr);
  std::array<double, wb::kFramePhaseCount> us{};
  for (std::size_t p = 0; p < us.size(); ++p) {
    us[p] = 1e6 * times.seconds[p] / static_cast<double>(std::max<std::uint64_t>(1, times.frames));
  }
  return us;
}

void print_line(const char* name, int n, double frame_us, double per_enemy, double limit_per) {
  std::printf(
      "stress case=%s N=%d us_per_frame=%.2f us_per_enemy=%.4f limit_us_per_enemy=%.4f "
      "ratio=%.2f",
      name, n, frame_us, per_enemy, limit_per, limit_per > 0 ? per_enemy / limit_per : 0.0);
}

void print_phases(const char* name, int n, const std::array<double, wb::kFramePhaseCount>& us,
                  double rays_us) {
  std::printf("phases case=%s N=%d", name, n);
  for (std::size_t p = 0; p < us.size(); ++p) {
    std::printf(" %s_us=%.2f",
                std::string(wb::frame_phase_name(static_cast<wb::FramePhase>(p))).c_str(), us[p]);
  }
  if (rays_us >= 0.0) {
    std::printf(" rays_us=%.2f", rays_us);
  }
  std::printf("\n");
}

// The cost per enemy at one N: the engine's and its limit's, and for the cases with rays
// the same without them (0: not measured).
struct PerEnemy {
  double engine = 0.0;
  double limit = 0.0;
  double engine_without_rays = 0.0;
  double limit_without_rays = 0.0;
};
// How the cost per enemy grows from each N to the next, over windows of `frames` frames,
// beside how its limit's grows.
void print_growth(const char* name, const std::map<int, PerEnemy>& per_enemy, int frames) {
  const auto ratio = [](double to, double from) { return from > 0.0 ? to / from : 0.0; };
  for (auto it = per_enemy.begin(); it != per_enemy.end(); ++it) {
    const auto next = std::next(it);
    if (next == per_enemy.end() || it->first == 0 || it->second.engine <= 0.0) {
      continue;
    }
    const PerEnemy& from = it->second;
    const PerEnemy& to = next->second;
    std::printf(
        "growth case=%s from=%d to=%d frames=%d per_enemy_ratio=%.2f "
        "limit_per_enemy_ratio=%.2f",
        name, it->first, next->first, frames, ratio(to.engine, from.engine),
        ratio(to.limit, from.limit));
    if (from.engine_without_rays > 0.0) {
      std::printf(" without_rays_ratio=%.2f limit_without_rays_ratio=%.2f",
                  ratio(to.engine_without_rays, from.engine_without_rays),
                  ratio(to.limit_without_rays, from.limit_without_rays));
    }
    std::printf("\n");
  }
}

// The logic and peer cases: the engine's scene with and without its rays beside the limit,
// then the phase split, for each N.
template <typename Enemy, typename Limit>
void run_enemies(const char* name, const std::vector<int>& counts, int frames) {
  const double empty_world = [&] {
    EngineScene<Enemy> scene(Layout(0, kSeed), true);
    return us_per_frame(frames, [&] { scene.frame(); });
  }();
  std::map<int, PerEnemy> growth;
  for (int n : counts) {
    const Layout layout(n, kSeed);
    double full = 0.0;
    double no_rays = 0.0;
    double limit_frame = 0.0;
    double limit_no_rays = 0.0;
    double rays = 0.0;
    double limit_rays = 0.0;
    {
      EngineScene<Enemy> scene(layout, true);
      EngineScene<Enemy> without_rays(layout, false);
      Limit limit(layout, true);
      Limit limit_without_rays(layout, false);
      const std::vector<double> us = us_per_frame_side_by_side(
          frames, {[&] { scene.frame(); }, [&] { without_rays.frame(); },
                   [&] { limit.frame(static_cast<float>(kFrame)); },
                   [&] { limit_without_rays.frame(static_cast<float>(kFrame)); }});
      full = us[0];
      no_rays = us[1];
      limit_frame = us[2];
      limit_no_rays = us[3];
      rays = scene.rays_per_frame();
      limit_rays = limit.rays_per_frame();
    }
    std::array<double, wb::kFramePhaseCount> split{};
    {
      EngineScene<Enemy> scene(layout, true);
      split = phase_split(scene, frames);
    }
    const double per_enemy = n > 0 ? (full - empty_world) / n : 0.0;
    print_line(name, n, full, per_enemy, n > 0 ? limit_frame / n : 0.0);
    // Where Bullet's rays take most of the frame, the ratio of the rest says what the
    // engine adds to the moves and the math.
    const double rest = n > 0 ? (no_rays - empty_world) / n : 0.0;
    const double limit_rest = n > 0 ? limit_no_rays / n : 0.0;
    std::printf(" rays_per_frame=%.1f ratio_without_rays=%.2f\n", rays,
                limit_rest > 0.0 ? rest / limit_rest : 0.0);
    if (std::abs(rays - limit_rays) > 0.01 * rays + 0.1) {
      std::printf("warning case=%s N=%d limit_rays_per_frame=%.1f (not the engine's)\n", name, n,
                  limit_rays);
    }
    print_phases(name, n, split, full - no_rays);
    growth[n] = {per_enemy, n > 0 ? limit_frame / n : 0.0, rest, limit_rest};
    std::fflush(stdout);
  }
  print_growth(name, growth, frames);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 120;
  std::vector<int> counts{0, 100, 1000, 10000};
  std::vector<std::string> cases{"hook", "logic", "peer", "agents"};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--frames") {
      frames = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--counts") {
      counts = parse_counts(argv[i + 1]);
    } else if (option == "--cases") {
      cases = split_at_commas(argv[i + 1]);
    } else {
      std::fprintf(stderr,
                   "stress: unknown option %s (--frames N, --counts A,B,..., --cases "
                   "hook,logic,peer,agents)\n",
                   argv[i]);
      return 1;
    }
  }
  const auto wanted = [&](std::string_view name) {
    return std::find(cases.begin(), cases.end(), name) != cases.end();
  };

  if (wanted("hook")) {
    const double empty = [&] {
      HookScene scene(0);
      return us_per_frame(frames, [&] { scene.world.frame(kFrame); });
    }();
    std::map<int, PerEnemy> growth;
    for (int n : counts) {
      if (n == 0) {
        continue;
      }
      HookScene scene(n);
      PlainHookScene plain(n);
      const std::vector<double> us = us_per_frame_side_by_side(
          frames, {[&] { scene.world.frame(kFrame); }, [&] { plain.frame(); }});
      const double per = (us[0] - empty) / n;
      print_line("hook", n, us[0], per, us[1] / n);
      std::printf(" ns_per_hook=%.2f\n", 1000.0 * per);
      growth[n] = {per, us[1] / n};
      std::fflush(stdout);
    }
    print_growth("hook", growth, frames);
  }

  if (wanted("logic")) {
    run_enemies<StressEnemy, LogicLimit>("logic", counts, frames);
  }
  if (wanted("peer")) {
    run_enemies<PeerEnemy, PeerLimit>("peer", counts, frames);
  }

  if (wanted("agents")) {
    std::map<int, PerEnemy> growth;
    const double empty_world = [&] {
      AgentScene scene(Layout(0, kSeed));
      return us_per_frame(frames, [&] { scene.world.frame(kFrame); });
    }();
    for (int n : counts) {
      if (n == 0) {
        continue;
      }
      const Layout layout(n, kSeed);
      double full = 0.0;
      double limit_frame = 0.0;
      std::array<double, wb::kFramePhaseCount> split{};
      {
        AgentScene scene(layout);
        DetourChase limit(layout);
        const std::vector<double> us = us_per_frame_side_by_side(
            frames,
            {[&] { scene.world.frame(kFrame); }, [&] { limit.frame(static_cast<float>(kFrame)); }});
        full = us[0];
        limit_frame = us[1];
      }
      {
        AgentScene scene(layout);
        split = phase_split(scene, frames);
      }
      const double per_agent = (full - empty_world) / n;
      print_line("agents", n, full, per_agent, limit_frame / n);
      std::printf("\n");
      print_phases("agents", n, split, -1.0);
      growth[n] = {per_agent, limit_frame / n};
      std::fflush(stdout);
    }
    print_growth("agents", growth, frames);
  }
  return 0;
}
