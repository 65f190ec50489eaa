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
// The limit of each figure runs in the same process, on the same machine:
//   logic   the same math as a plain loop over arrays, moving the same colliders and casting
//           the same rays straight on a Bullet collision world holding the same shapes.
// The ratio (engine / limit) is the figure that counts; absolute times vary by machine.
//
// Output, one line per case that scripts can read:
//   stress case=logic N=1000 us_per_frame=… us_per_enemy=… limit_us_per_enemy=… ratio=…
// and a line per case with the phases:
//   phases case=logic N=1000 behaviours_us=… physics_us=… world_us=…
// where behaviours is the mission logic without rays, physics the rest of a full frame
// (the rays and the physics step), and world what a frame costs with no enemy at all.
//
// Usage: stress [--frames N] [--counts 0,100,1000,10000]

#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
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
    }
    world_.updateAabbs();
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
  btCollisionObject* add(btCollisionShape& shape, const Vec3& p, int tag) {
    auto object = std::make_unique<btCollisionObject>();
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(p.x, p.y, p.z));
    object->setWorldTransform(t);
    object->setCollisionShape(&shape);
    object->setUserIndex(tag);
    world_.addCollisionObject(object.get());
    objects_.push_back(std::move(object));
    return objects_.back().get();
  }

  void step() {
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
  float angle_ = 0.0f;
  float accumulated_ = 0.0f;
  float health_ = 1.0f;
};

using Clock = std::chrono::steady_clock;

template <typename Frame>
double us_per_frame(int frames, Frame&& frame) {
  // A few frames first, so the first-use costs are out of the figure.
  for (int i = 0; i < 10; ++i) {
    frame();
  }
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    frame();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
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

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  std::vector<int> counts{0, 100, 1000, 10000};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--frames") {
      frames = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--counts") {
      counts = parse_counts(argv[i + 1]);
    } else {
      std::fprintf(stderr, "stress: unknown option %s (--frames N, --counts A,B,...)\n", argv[i]);
      return 1;
    }
  }

  const double empty_world = [&] {
    EngineScene scene(Layout(0, kSeed), true);
    return us_per_frame(frames, [&] { scene.world.frame(kFrame); });
  }();
  for (int n : counts) {
    const Layout layout(n, kSeed);
    // Fewer frames for the largest crowds keep the run short; the figures are per frame.
    const int run = n >= 10000 ? std::max(1, frames / 10) : frames;
    double full = 0.0;
    double no_rays = 0.0;
    {
      EngineScene scene(layout, true);
      full = us_per_frame(run, [&] { scene.world.frame(kFrame); });
    }
    {
      EngineScene scene(layout, false);
      no_rays = us_per_frame(run, [&] { scene.world.frame(kFrame); });
    }
    LimitScene limit(layout);
    const double limit_frame = us_per_frame(run, [&] { limit.frame(static_cast<float>(kFrame)); });

    const double per_enemy = n > 0 ? (full - empty_world) / n : 0.0;
    const double limit_per_enemy = n > 0 ? limit_frame / n : 0.0;
    std::printf(
        "stress case=logic N=%d us_per_frame=%.2f us_per_enemy=%.4f limit_us_per_enemy=%.4f "
        "ratio=%.2f\n",
        n, full, per_enemy, limit_per_enemy,
        limit_per_enemy > 0 ? per_enemy / limit_per_enemy : 0.0);
    std::printf("phases case=logic N=%d behaviours_us=%.2f physics_us=%.2f world_us=%.2f\n", n,
                no_rays - empty_world, full - no_rays, empty_world);
    std::fflush(stdout);
  }
  return 0;
}
