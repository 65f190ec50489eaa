// Systems run by their declared stage, whatever order they were installed in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/stage.hpp"
#include "recorder.hpp"

namespace wb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Writes each system hook it hears as "<label> <hook>".
class StageProbe : public System {
 public:
  StageProbe(Journal& journal, Stage stage, std::string label)
      : journal_(journal), stage_(stage), label_(std::move(label)) {}
  Stage stage() const override { return stage_; }
  void on_frame_begin(World&) override { note("begin"); }
  void on_physics_step(World&, float) override { note("step"); }
  void on_frame(World&, float) override { note("frame"); }
  void on_after_frame(World&, float) override { note("after"); }
  void on_scene_loaded(World&) override { note("loaded"); }

 private:
  void note(const char* hook) { journal_.add(label_ + " " + hook); }
  Journal& journal_;
  Stage stage_;
  std::string label_;
};

std::vector<Stage> every_stage() {
  std::vector<Stage> stages;
  // Relies on the stages being numbered from 0 to kStageCount - 1 without gaps, in the order they
  // run.
  for (std::size_t i = 0; i < kStageCount; ++i) {
    stages.push_back(static_cast<Stage>(i));
  }
  return stages;
}

TEST(Stages, SystemsInstalledInReverseRunEveryPassInTheDeclaredOrder) {
  World world;
  Journal journal;
  std::vector<Stage> stages = every_stage();
  // Installed last to first, so a world that ran its systems in installation order would give the
  // exact opposite of what is expected.
  for (auto it = stages.rbegin(); it != stages.rend(); ++it) {
    world.add_system(std::make_unique<StageProbe>(journal, *it, std::string(stage_name(*it))));
  }
  world.build_list().add({0, "Scene", [](World&) { return true; }});
  // Only asks for the scene: "loaded" is expected after "begin", so the load itself happens inside
  // the frame below.
  ASSERT_TRUE(world.load_scene(0));
  world.frame(Time::kFixedStep);  // one physics step

  std::vector<std::string> expected;
  // Hooks form the outer loop because a whole pass ends before the next starts: every stage hears
  // "begin" before the first one hears "loaded".
  for (const char* hook : {"begin", "loaded", "step", "frame", "after"}) {
    for (Stage stage : stages) {
      expected.push_back(std::string(stage_name(stage)) + " " + hook);
    }
  }
  EXPECT_THAT(journal.take(), ElementsAreArray(expected));
}

// The animation system is installed between the two ui systems, so it has to move ahead of "ui 1"
// while "ui 1" stays ahead of "ui 2".
TEST(Stages, SystemsOfOneStageKeepTheirInstallationOrder) {
  World world;
  Journal journal;
  world.add_system(std::make_unique<StageProbe>(journal, Stage::ui, "ui 1"));
  world.add_system(std::make_unique<StageProbe>(journal, Stage::animation, "animation"));
  world.add_system(std::make_unique<StageProbe>(journal, Stage::ui, "ui 2"));
  // A frame of no length brings no physics step, so the list below has no "step" lines.
  world.frame(0.0);
  EXPECT_THAT(journal.take(), ElementsAre("animation begin", "ui 1 begin", "ui 2 begin",
                                          "animation frame", "ui 1 frame", "ui 2 frame",
                                          "animation after", "ui 1 after", "ui 2 after"));
}

// Presses input at the frame's start, as a flushed queue would: the operation it calls runs
// before any behaviour's step of that frame, and a load it asks for happens in that frame.
class Presser : public System {
 public:
  explicit Presser(ComponentRef<Recorder> target) : target_(target) {}
  Stage stage() const override { return Stage::input; }
  void on_frame_begin(World& world) override {
    if (Recorder* r = target_.get()) {
      r->ping();
      world.load_scene(1);
    }
  }

 private:
  ComponentRef<Recorder> target_;
};

TEST(Stages, InputFlushedAtTheFrameStartRunsBeforeBehavioursAndLoadsInThatFrame) {
  World world;
  Journal journal;
  Recorder& kept = add_recorder(world, journal, "kept");
  // Keeps this recorder through the load of "Next", so that its step, frame and after lines can be
  // compared with those of the new object.
  world.keep_across_loads(kept.object());
  world.build_list().add({1, "Next", [&](World& w) {
                            // Left asleep: the load wakes what the builder made, which is where
                            // "next create" and "next enable" come from.
                            add_recorder(w, journal, "next", nullptr, false);
                            return true;
                          }});
  // Uses up the first frame's lines, "kept start" among them, so that the list below holds the
  // second frame alone.
  world.frame(Time::kFixedStep);
  journal.take();

  world.add_system(std::make_unique<Presser>(ComponentRef<Recorder>(&kept)));
  world.frame(Time::kFixedStep);
  // "next" gets no step in this frame, since its start comes only after the physics pass, but it
  // does take part in the frame and after passes.
  EXPECT_THAT(journal.take(),
              ElementsAre("kept ping", "next create", "next enable", "kept step", "next start",
                          "kept frame", "next frame", "kept after", "next after"));
  EXPECT_EQ(world.active_scene().name, "Next");
}

}  // namespace
}  // namespace wb::test
