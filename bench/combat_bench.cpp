// The player's melee attack, whole: the attack clip's cross-fade, the 3-unit ray from the
// attack point against a level of a few hundred static boxes, the tag test and, on a hit,
// the enemy's health step. Two cases: an enemy 2 units ahead, and nothing within reach.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/gameplay_ATTACK.hpp"

namespace {

// Builds an arena once per benchmark, then times a single call, onclickattack, over and over in
// it. Arena's constructor fills a world with ground, boxes, an optional enemy and a player, sets
// the attack component's references and runs one frame before anything is timed. melee then drives
// that component through the attacks pointer, which stays valid only as long as the Arena whose
// world holds it.
constexpr float kHalf = 100.0f;

struct Arena {
  wb::World world;
  game::gameplay_ATTACK* attacks = nullptr;

  explicit Arena(bool enemy_ahead) {
    world.add_system(std::make_unique<wb::PhysicsWorld>());
    std::mt19937 rng(11);
    // Centres stay within 98 of the middle and the largest box reaches 2 from its centre, so none
    // hangs over the ground's edge at 100.
    std::uniform_real_distribution<float> across(-kHalf + 2.0f, kHalf - 2.0f);
    std::uniform_real_distribution<float> extent(0.5f, 4.0f);
    wb::Object& ground = world.create_object("ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add<wb::BoxCollider>().set_size({2 * kHalf, 1, 2 * kHalf});
    world.awaken(ground);
    for (int i = 0; i < 300; ++i) {
      wb::Object& o = world.create_object("box");
      wb::Vec3 size(extent(rng), extent(rng), extent(rng));
      wb::Vec3 at(across(rng), size.y / 2, across(rng));
      // A centre inside the 8-unit circle has x above -8, so the shift takes it past 8: x = -7
      // becomes 9.
      if (glm::length(wb::Vec3(at.x, 0.0f, at.z)) < 8.0f) {
        at.x += 16.0f;  // keep the player's clearing clear
      }
      o.transform().set_position(at);
      o.add<wb::BoxCollider>().set_size(size);
      world.awaken(o);
    }
    if (enemy_ahead) {
      wb::Object& foe = world.create_object("goat");
      foe.set_tag("Enemy");
      // The box is 1 deep, so its near face is at z = 2: 2 units from the player at the origin,
      // 1.5 from the attack point at z = 0.5.
      foe.transform().set_position({0.0f, 0.5f, 2.5f});
      foe.add<wb::BoxCollider>().set_size({1.0f, 1.0f, 1.0f});
      auto& health = foe.add<game::enemyhealth>();
      health.enemy_health = &world.create_object("bar", &foe).add<wb::Image>();
      world.awaken(foe);
    }
    wb::Object& player = world.create_object("player");
    player.set_tag("Player");
    auto& clips = player.add<wb::ClipAnimation>();
    clips.clips = {
        std::make_shared<wb::Clip>("Attack", 0.5f, wb::WrapMode::once, std::vector<wb::Track>{})};
    wb::Object& point = world.create_object("AttackPoint", &player);
    point.transform().set_local_position({0.0f, 0.5f, 0.5f});
    attacks = &player.add<game::gameplay_ATTACK>();
    attacks->player = player.ref();
    attacks->Attack = clips.clips[0];
    attacks->snakeattackpoint = point.ref();
    world.awaken(player);
    world.frame(0.02);
  }
};

void melee(benchmark::State& state, bool enemy_ahead) {
  Arena arena(enemy_ahead);
  // No frame runs between attacks, so the world's time stands still during the measurement.
  for (auto _ : state) {
    arena.attacks->onclickattack();
    benchmark::DoNotOptimize(arena.attacks->Hitt);
  }
  state.SetLabel(enemy_ahead ? "enemy 2 units ahead" : "nothing within reach");
}

void BM_MeleeAttackHit(benchmark::State& state) {
  melee(state, true);
}
void BM_MeleeAttackMiss(benchmark::State& state) {
  melee(state, false);
}

BENCHMARK(BM_MeleeAttackHit);
BENCHMARK(BM_MeleeAttackMiss);

}  // namespace
