// The resolution scale follows the frames: down in a step sized by how late they run, up a
// step at a time when they run well within the budget, more slowly after a rise it had to
// take back; a fixed scale never moves.
#include <gtest/gtest.h>

#include "engine/render/resolution_scale.hpp"

namespace {

constexpr double kBudget = 1.0 / 60.0;

void run(wb::ResolutionScale& scale, int frames, double seconds) {
  for (int i = 0; i < frames; ++i) {
    scale.frame_took(seconds);
  }
}

TEST(ResolutionScale, LateFramesBringItDownByHowLateTheyRun) {
  wb::ResolutionScale scale = wb::ResolutionScale::following(kBudget);
  run(scale, 29, 2.0 * kBudget);
  EXPECT_EQ(scale.scale(), 1.0f) << "half a second is judged together";
  run(scale, 1, 2.0 * kBudget);
  // Twice the budget: the pixels go as the square, sqrt(0.9 / 2) = 0.67, on a 0.05 step.
  EXPECT_NEAR(scale.scale(), 0.65f, 1e-4f);
  run(scale, 300, 10.0 * kBudget);
  EXPECT_EQ(scale.scale(), wb::ResolutionScale::kLowest) << "never below the lowest";
}

TEST(ResolutionScale, FramesOnBudgetHoldItAndFramesWellWithinRaiseIt) {
  wb::ResolutionScale scale = wb::ResolutionScale::following(kBudget);
  run(scale, 30, 1.5 * kBudget);
  const float lowered = scale.scale();
  ASSERT_LT(lowered, 1.0f);
  run(scale, 600, kBudget);  // as a display's vsync holds them
  EXPECT_EQ(scale.scale(), lowered);
  run(scale, 120, 0.5 * kBudget);
  EXPECT_NEAR(scale.scale(), lowered + wb::ResolutionScale::kStep, 1e-4f);
  run(scale, 2000, 0.5 * kBudget);
  EXPECT_EQ(scale.scale(), 1.0f) << "never above the window's own size";
}

TEST(ResolutionScale, ARiseTakenBackMakesTheNextOneWaitLonger) {
  wb::ResolutionScale scale = wb::ResolutionScale::following(kBudget);
  run(scale, 30, 1.5 * kBudget);
  const float lowered = scale.scale();
  run(scale, 120, 0.5 * kBudget);
  ASSERT_GT(scale.scale(), lowered);
  run(scale, 30, 1.5 * kBudget);  // the rise was too much
  const float again = scale.scale();
  ASSERT_LT(again, lowered + wb::ResolutionScale::kStep);
  run(scale, 120, 0.5 * kBudget);
  EXPECT_EQ(scale.scale(), again) << "the next rise waits twice as long";
  run(scale, 120, 0.5 * kBudget);
  EXPECT_GT(scale.scale(), again);
}

TEST(ResolutionScale, AFixedScaleNeverMoves) {
  wb::ResolutionScale scale = wb::ResolutionScale::fixed(0.75f);
  run(scale, 300, 5.0 * kBudget);
  EXPECT_EQ(scale.scale(), 0.75f);
  EXPECT_FALSE(scale.follows());
  EXPECT_EQ(wb::ResolutionScale::fixed(0.1f).scale(), wb::ResolutionScale::kLowest);
  EXPECT_EQ(wb::ResolutionScale::fixed(2.0f).scale(), 1.0f);
}

}  // namespace
