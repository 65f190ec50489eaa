// A stress scene of many enemies, timed beside the limit of each figure in the same run.
//
// The scene is built from constants and a seed: a 100 × 100 m ground, 16 boxes of
// 2 × 4 × 2 m, a player walking a circle of radius 20 m at 0.5 rad/s, and N enemies that
// run the levels' mission logic every frame: the distance to the player picks a band (bite
// under 2 m, chase under 30 m); chasing turns towards the player with a factor of
// 4 × frame time and closes in with 0.5 × frame time; biting casts a 2 m ray from the fire
// point at the mouth every physics step and drains the player's health bar when it meets
// the player. Each enemy carries a collider and a health bar, as in the levels.
//
// The agents case puts N navigation agents on a walkable mesh of the same ground (the boxes
// cut out of it), each chasing the player through the crowd every frame.
//
// The limit of each figure runs in the same process, on the same machine:
//   hook    N empty per-frame hooks: a plain loop of virtual calls over an array.
//   logic   the same math as a plain loop over arrays, moving the same colliders (static
//           objects that do not pair with each other) and casting the same rays straight on
//           a Bullet collision world holding the same shapes.
//   agents  the same agents straight on Detour's crowd: the same mesh, crowd settings, start
//           points and chase (the target slid along each corridor every frame, a new search
//           when that fails), then the crowd's update.
// The ratio (engine / limit) is the figure that counts; absolute times vary by machine.
//
// Output, one line per case that scripts can read:
//   stress case=logic N=1000 us_per_frame=… us_per_enemy=… limit_us_per_enemy=… ratio=…
// (for the hook case also ns_per_hook), then the world's own split of its frame by phase,
// in µs per frame, measured in a separate run of the same scene:
//   phases case=logic N=1000 behaviours_us=… physics_us=… navigation_us=… animation_us=…
//          other_us=… rays_us=…
// where rays_us is what the bite rays add (a full frame less one without rays), and a
// closing line per case on how the cost per enemy grows from N to 10 N:
//   growth case=logic from=1000 to=10000 per_enemy_ratio=…
//
// Usage: stress [--frames N] [--counts 0,100,1000,10000] [--cases hook,logic,agents]

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// An enemy running the levels' band logic.
class StressEnemy : public wb::Component {
  WB_TYPE(StressEnemy)
 public:
  bool rays = true;
  wb::ComponentRef<wb::Image> health;
  wb::ObjectRef fire_point;

  void on_frame() override {
    // As the missions do: find the player by tag every frame (an indexed, O(1) lookup).
    wb::Object* player = world().find_with_tag("Player");
    if (!player) {
      return;
    }
    wb::Transform& t = object().transform();
    const Vec3 target = player->transform().position();
    const float d = wb::distance(t.position(), target);
    biting_ = d < kBiteBand;
    if (!biting_ && d < kChaseBand) {
      const float dt = world().time().frame_time();
      Vec3 to = target - t.position();
      to.y = 0.0f;
      t.set_rotation(wb::slerp_clamped(t.rotation(), wb::look_rotation(to), 4.0f * dt));
      t.set_position(
          wb::lerp_clamped(t.position(), Vec3(target.x, t.position().y, target.z), 0.5f * dt));
    }
  }

  void on_physics_step() override {
    if (!biting_ || !rays) {
      return;
    }
    wb::Object* mouth = fire_point.get();
    auto* physics = world().system<wb::PhysicsWorld>();
    if (!mouth || !physics) {
      return;
    }
    const wb::Transform& m = mouth->transform();
    if (auto hit = physics->ray_cast(m.position(), m.forward(), kRay);
        hit && hit->tag == "Player") {
      if (auto* bar = player_health_.get()) {
        bar->set_fill(bar->fill() - kDrain * kStep);
      }
    }
  }

  void set_player_health(wb::ComponentRef<wb::Image> bar) { player_health_ = bar; }

 private:
  bool biting_ = false;
  wb::ComponentRef<wb::Image> player_health_;
};
const wb::TypeInfo& StressEnemy::static_type() {
  static const wb::TypeInfo info = wb::describe<StressEnemy>("StressEnemy").build();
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

struct EngineScene {
  wb::World world;
  std::vector<StressEnemy*> enemies;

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
    auto& player_bar = player.add<wb::Image>();
    world.awaken(player);
    const wb::ComponentRef<wb::Image> player_health(&player_bar);

    for (const Vec3& p : layout.enemies) {
      wb::Object& enemy = world.create_object("Enemy");
      enemy.set_tag("Enemy");
      enemy.transform().set_position(p);
      enemy.add<wb::CapsuleCollider>();
      wb::Object& mouth = world.create_object("firepoint", &enemy);
      mouth.transform().set_local_position({0.0f, 0.3f, 0.6f});
      wb::Object& bar = world.create_object("health", &enemy);
      auto& image = bar.add<wb::Image>();
      auto& logic = enemy.add<StressEnemy>();
      logic.rays = rays;
      logic.fire_point = mouth.ref();
      logic.health = wb::ComponentRef<wb::Image>(&image);
      logic.set_player_health(player_health);
      world.awaken(enemy);
      enemies.push_back(&logic);
    }
    world.frame(kFrame);  // scene-start hooks; colliders enter the physics world
  }
};

// The same scene as plain arrays and a bare Bullet collision world.
class LimitScene {
 public:
  explicit LimitScene(const Layout& layout)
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
      biting_.push_back(0);
      moved_.push_back(0);
    }
    world_.updateAabbs();
    // A moved static box only refits the tree. Left to itself, Bullet's broadphase would
    // also walk both trees against each moved box looking for pairs that the filter then
    // refuses (static objects never pair with each other); the engine's broadphase skips
    // that walk (engine/physics/pairing_broadphase.cpp), so the limit does not pay it either.
    broadphase_.m_deferedcollide = true;
  }

  void frame(float dt) {
    angle_ += kPlayerSpeed * dt;
    const Vec3 target = StressPlayer::circle_point(angle_);
    btTransform moved;
    moved.setIdentity();
    moved.setOrigin(btVector3(target.x, target.y, target.z));
    player_->setWorldTransform(moved);
    world_.updateSingleAabb(player_);
    for (std::size_t i = 0; i < position_.size(); ++i) {
      const float d = wb::distance(position_[i], target);
      biting_[i] = d < kBiteBand;
      if (!biting_[i] && d < kChaseBand) {
        Vec3 to = target - position_[i];
        to.y = 0.0f;
        rotation_[i] = wb::slerp_clamped(rotation_[i], wb::look_rotation(to), 4.0f * dt);
        position_[i] =
            wb::lerp_clamped(position_[i], Vec3(target.x, position_[i].y, target.z), 0.5f * dt);
        moved_[i] = 1;
      }
    }
    accumulated_ += dt;
    while (accumulated_ >= kStep) {
      accumulated_ -= kStep;
      step();
    }
  }

  float health() const { return health_; }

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

  void step() {
    // The colliders follow their enemies before the rays, as the engine's do.
    for (std::size_t i = 0; i < position_.size(); ++i) {
      if (!moved_[i]) {
        continue;
      }
      moved_[i] = 0;
      const Vec3& p = position_[i];
      const Quat& r = rotation_[i];
      btTransform t(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
      enemy_objects_[i]->setWorldTransform(t);
      world_.updateSingleAabb(enemy_objects_[i]);
    }
    for (std::size_t i = 0; i < position_.size(); ++i) {
      if (!biting_[i]) {
        continue;
      }
      const Vec3 forward = rotation_[i] * wb::kForward;
      const Vec3 from = position_[i] + rotation_[i] * Vec3(0.0f, 0.3f, 0.6f);
      const Vec3 to = from + forward * kRay;
      btCollisionWorld::ClosestRayResultCallback hit(btVector3(from.x, from.y, from.z),
                                                     btVector3(to.x, to.y, to.z));
      world_.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
      if (hit.hasHit() && hit.m_collisionObject->getUserIndex() == 1) {
        health_ = std::max(0.0f, health_ - kDrain * kStep);
      }
    }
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
  std::vector<char> biting_;
  std::vector<char> moved_;
  float angle_ = 0.0f;
  float accumulated_ = 0.0f;
  float health_ = 1.0f;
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

// The limit: the same number of empty virtual calls from a plain array.
struct PlainHook {
  virtual ~PlainHook() = default;
  virtual void on_frame() {}
};
struct PlainHookScene {
  std::vector<std::unique_ptr<PlainHook>> hooks;
  explicit PlainHookScene(int count) {
    for (int i = 0; i < count; ++i) {
      hooks.push_back(std::make_unique<PlainHook>());
    }
  }
  void frame() {
    for (const auto& h : hooks) {
      PlainHook* hook = h.get();
      asm volatile("" : "+r"(hook));  // the compiler may not see which hook it calls
      hook->on_frame();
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
    const float reach[3] = {kTargetReach, kTargetReach, kTargetReach};
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
      dtCrowdAgent* ag = crowd_->getEditableAgent(i);
      if (!ag->active) {
        continue;
      }
      dtPolyRef end_ref = 0;
      float end[3];
      query_->findNearestPoly(&target.x, reach, &filter_, &end_ref, end);
      if (end_ref == 0) {
        continue;
      }
      dtPathCorridor& corridor = ag->corridor;
      int& slides = slides_[static_cast<std::size_t>(i)];
      bool planned = false;
      if (slides < kCorridorSlides) {
        ++slides;
        planned =
            corridor.moveTargetPosition(end, query_, &filter_) && corridor.getLastPoly() == end_ref;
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

// The thread's own processor time: on a machine shared with builds, the wall clock also
// counts the time the benchmark waited for a core.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <typename Frame>
double us_per_frame(int frames, Frame&& frame) {
  // A few frames first, so the first-use costs are out of the figure.
  for (int i = 0; i < 10; ++i) {
    frame();
  }
  const double start = thread_seconds();
  for (int i = 0; i < frames; ++i) {
    frame();
  }
  return 1e6 * (thread_seconds() - start) / frames;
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
      const double start = thread_seconds();
      for (int i = 0; i < block; ++i) {
        scenes[s]();
      }
      seconds[s] += thread_seconds() - start;
    }
    done += block;
  }
  for (double& s : seconds) {
    s *= 1e6 / frames;
  }
  return seconds;
}

std::vector<int> parse_counts(std::string_view text) {
  std::vector<int> counts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item(text.substr(start, comma - start));
    counts.push_back(std::atoi(item.c_str()));
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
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

// How the cost per enemy grows from each N to the next.
void print_growth(const char* name, const std::map<int, double>& per_enemy) {
  for (auto it = per_enemy.begin(); it != per_enemy.end(); ++it) {
    const auto next = std::next(it);
    if (next == per_enemy.end() || it->first == 0 || it->second <= 0.0) {
      continue;
    }
    std::printf("growth case=%s from=%d to=%d per_enemy_ratio=%.2f\n", name, it->first, next->first,
                next->second / it->second);
  }
}

std::vector<std::string> parse_names(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    names.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  std::vector<int> counts{0, 100, 1000, 10000};
  std::vector<std::string> cases{"hook", "logic", "agents"};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--frames") {
      frames = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--counts") {
      counts = parse_counts(argv[i + 1]);
    } else if (option == "--cases") {
      cases = parse_names(argv[i + 1]);
    } else {
      std::fprintf(stderr,
                   "stress: unknown option %s (--frames N, --counts A,B,..., --cases "
                   "hook,logic,agents)\n",
                   argv[i]);
      return 1;
    }
  }
  const auto wanted = [&](std::string_view name) {
    return std::find(cases.begin(), cases.end(), name) != cases.end();
  };
  // Fewer frames for the largest crowds keep the run short; the figures are per frame.
  const auto frames_for = [&](int n) { return n >= 10000 ? std::max(1, frames / 10) : frames; };

  if (wanted("hook")) {
    const double empty = [&] {
      HookScene scene(0);
      return us_per_frame(frames, [&] { scene.world.frame(kFrame); });
    }();
    for (int n : counts) {
      if (n == 0) {
        continue;
      }
      HookScene scene(n);
      const double full = us_per_frame(frames, [&] { scene.world.frame(kFrame); });
      PlainHookScene plain(n);
      const double limit = us_per_frame(frames, [&] { plain.frame(); });
      const double per = (full - empty) / n;
      print_line("hook", n, full, per, limit / n);
      std::printf(" ns_per_hook=%.2f\n", 1000.0 * per);
      std::fflush(stdout);
    }
  }

  if (wanted("logic")) {
    const double empty_world = [&] {
      EngineScene scene(Layout(0, kSeed), true);
      return us_per_frame(frames, [&] { scene.world.frame(kFrame); });
    }();
    std::map<int, double> growth;
    for (int n : counts) {
      const Layout layout(n, kSeed);
      const int run = frames_for(n);
      double full = 0.0;
      double no_rays = 0.0;
      double limit_frame = 0.0;
      {
        EngineScene scene(layout, true);
        EngineScene without_rays(layout, false);
        LimitScene limit(layout);
        const std::vector<double> us = us_per_frame_side_by_side(
            run, {[&] { scene.world.frame(kFrame); }, [&] { without_rays.world.frame(kFrame); },
                  [&] { limit.frame(static_cast<float>(kFrame)); }});
        full = us[0];
        no_rays = us[1];
        limit_frame = us[2];
      }
      std::array<double, wb::kFramePhaseCount> split{};
      {
        EngineScene scene(layout, true);
        split = phase_split(scene, run);
      }

      const double per_enemy = n > 0 ? (full - empty_world) / n : 0.0;
      print_line("logic", n, full, per_enemy, n > 0 ? limit_frame / n : 0.0);
      std::printf("\n");
      print_phases("logic", n, split, full - no_rays);
      growth[n] = per_enemy;
      std::fflush(stdout);
    }
    print_growth("logic", growth);
  }

  if (wanted("agents")) {
    std::map<int, double> growth;
    const double empty_world = [&] {
      AgentScene scene(Layout(0, kSeed));
      return us_per_frame(frames, [&] { scene.world.frame(kFrame); });
    }();
    for (int n : counts) {
      if (n == 0) {
        continue;
      }
      const Layout layout(n, kSeed);
      const int run = frames_for(n);
      double full = 0.0;
      double limit_frame = 0.0;
      std::array<double, wb::kFramePhaseCount> split{};
      {
        AgentScene scene(layout);
        DetourChase limit(layout);
        const std::vector<double> us = us_per_frame_side_by_side(
            run,
            {[&] { scene.world.frame(kFrame); }, [&] { limit.frame(static_cast<float>(kFrame)); }});
        full = us[0];
        limit_frame = us[1];
        split = phase_split(scene, run);
      }
      const double per_agent = (full - empty_world) / n;
      print_line("agents", n, full, per_agent, limit_frame / n);
      std::printf("\n");
      print_phases("agents", n, split, -1.0);
      growth[n] = per_agent;
      std::fflush(stdout);
    }
    print_growth("agents", growth);
  }
  return 0;
}
