// Cost of sampling clip animations (per creature per frame) and of UI hit testing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

constexpr int kBones = 20;

// A clip that moves and turns every bone of a 20-bone creature with 8 keys each.
std::shared_ptr<const wb::Clip> make_clip(const std::string& name, float phase) {
  std::vector<wb::Track> tracks;
  for (int b = 0; b < kBones; ++b) {
    wb::Track t;
    t.path = "Bone" + std::to_string(b);
    for (int k = 0; k < 8; ++k) {
      float time = static_cast<float>(k) / 7.0f;
      t.positions.push_back({time, wb::Vec3(0, 0.1f * k + phase, 0)});
      t.rotations.push_back({time, wb::euler_degrees(wb::Vec3(0, 10.0f * k + phase, 0))});
    }
    tracks.push_back(std::move(t));
  }
  return std::make_shared<wb::Clip>(name, 1.0f, wb::WrapMode::loop, std::move(tracks));
}

// Creatures cross-fading between walk and idle, with an attack on a higher layer; each
// frame samples every creature. Reports the time per creature.
void BM_AnimationFrame(benchmark::State& state) {
  const int creatures = static_cast<int>(state.range(0));
  wb::World world;
  auto& animation = world.add_system(std::make_unique<wb::Animation>());
  std::vector<std::shared_ptr<const wb::Clip>> clips = {
      make_clip("walk", 0.0f), make_clip("idle", 0.5f), make_clip("attack", 1.0f)};
  std::vector<wb::ClipAnimation*> anims;
  for (int i = 0; i < creatures; ++i) {
    wb::Object& o = world.create_object("Creature");
    for (int b = 0; b < kBones; ++b) {
      world.create_object("Bone" + std::to_string(b), &o);
    }
    auto& anim = o.add<wb::ClipAnimation>();
    anim.clips = clips;
    world.awaken(o);
    anim.set_layer("attack", 11);
    anim.play("walk");
    anims.push_back(&anim);
  }
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < anims.size(); ++i) {
      // Every creature keeps asking for its clip, as the game's behaviours do each frame.
      anims[i]->cross_fade((frame / 30 + static_cast<int>(i)) % 2 ? "walk" : "idle");
      if ((frame + static_cast<int>(i)) % 90 == 0) {
        anims[i]->cross_fade("attack", 0.1f);
      }
    }
    animation.on_after_frame(world, 1.0f / 60.0f);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * creatures);
}
BENCHMARK(BM_AnimationFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A menu of panels with buttons, a few panels hidden; hit tests at points spread over the
// screen.
void BM_UiHitTest(benchmark::State& state) {
  const int panels = static_cast<int>(state.range(0));
  wb::World world;
  auto& ui = world.add_system(std::make_unique<wb::UiSystem>(world));
  wb::Object& canvas = world.create_object("Canvas");
  canvas.add<wb::Canvas>();
  world.awaken(canvas);
  for (int p = 0; p < panels; ++p) {
    wb::Object& panel = world.create_object("Panel", &canvas);
    auto& r = panel.add<wb::UiRect>();
    r.position = wb::Vec2(static_cast<float>(p % 7) * 100.0f - 300.0f, 0.0f);
    r.size = wb::Vec2(600.0f, 600.0f);
    panel.add<wb::Image>().catch_pointer = false;
    for (int b = 0; b < 8; ++b) {
      wb::Object& button = world.create_object("Button", &panel);
      auto& br = button.add<wb::UiRect>();
      br.position = wb::Vec2(0.0f, static_cast<float>(b) * 70.0f - 250.0f);
      br.size = wb::Vec2(300.0f, 60.0f);
      button.add<wb::Image>();
      button.add<wb::Button>();
      world.create_object("Label", &button).add<wb::Text>().set_text("Play");
    }
    panel.set_active(p % 3 != 0);
  }
  int i = 0;
  for (auto _ : state) {
    wb::Vec2 point(static_cast<float>((i * 97) % 1920), static_cast<float>((i * 53) % 1080));
    benchmark::DoNotOptimize(ui.hit_test(point));
    ++i;
  }
}
BENCHMARK(BM_UiHitTest)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
