// The frame split by phase: each part of the frame counts where it belongs, and nothing is
// counted unless a tally was handed over.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "engine/core/describe.hpp"
#include "engine/core/frame_phases.hpp"
#include "engine/core/world.hpp"

namespace wb::test {
namespace {

// Burns the thread's processor time, which is what the phases count.
void burn(double seconds) {
  const double start = frame_phase_clock();
  while (frame_phase_clock() - start < seconds) {
  }
}

constexpr double kBurn = 0.002;

class BusyBehaviour : public Component {
  WB_TYPE(BusyBehaviour)
 public:
  void on_frame() override { burn(kBurn); }
};
const TypeInfo& BusyBehaviour::static_type() {
  static const TypeInfo info = describe<BusyBehaviour>("BusyBehaviour").build();
  return info;
}

class BusySystem : public System {
 public:
  explicit BusySystem(Stage stage) : stage_(stage) {}
  void on_frame(World&, float) override { burn(kBurn); }
  Stage stage() const override { return stage_; }

 private:
  Stage stage_;
};

struct PhaseWorld {
  World world;
  PhaseWorld() {
    world.add_system(std::make_unique<BusySystem>(Stage::navigation));
    world.add_system(std::make_unique<BusySystem>(Stage::animation));
    Object& o = world.create_object("busy");
    o.add<BusyBehaviour>();
    world.awaken(o);
  }
};

TEST(FramePhases, EachPartCountsInItsOwnPhase) {
  PhaseWorld t;
  FramePhaseTimes times;
  t.world.measure_phases(&times);
  for (int i = 0; i < 3; ++i) {
    t.world.frame(1.0 / 60.0);
  }
  EXPECT_EQ(times.frames, 3u);
  for (FramePhase phase : {FramePhase::behaviours, FramePhase::navigation, FramePhase::animation}) {
    EXPECT_GE(times.seconds_in(phase), 3 * kBurn) << frame_phase_name(phase);
  }
  // Nothing burns in physics or the rest: each holds less than one burn.
  EXPECT_LT(times.seconds_in(FramePhase::physics), kBurn);
  EXPECT_LT(times.seconds_in(FramePhase::other), kBurn);
}

TEST(FramePhases, NothingIsCountedWithoutATallyOrAfterItIsTaken) {
  PhaseWorld t;
  FramePhaseTimes times;
  t.world.frame(1.0 / 60.0);
  t.world.measure_phases(&times);
  t.world.frame(1.0 / 60.0);
  t.world.measure_phases(nullptr);
  const FramePhaseTimes after_one = times;
  t.world.frame(1.0 / 60.0);
  EXPECT_EQ(times.frames, 1u);
  EXPECT_EQ(times.seconds, after_one.seconds);
  times.reset();
  EXPECT_EQ(times.frames, 0u);
  EXPECT_EQ(times.seconds_in(FramePhase::behaviours), 0.0);
}

}  // namespace
}  // namespace wb::test
