#include "engine/render/resolution_scale.hpp"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

// Frames judged together: half a second at 60 a second.
constexpr int kWindow = 30;
// Past this share of the budget a window of frames counts as late; under the other, calm.
constexpr double kLate = 1.15;
constexpr double kCalm = 0.8;
constexpr int kLongestWait = 1920;

float on_step(float scale) {
  return std::clamp(std::floor(scale / ResolutionScale::kStep + 1e-3f) * ResolutionScale::kStep,
                    ResolutionScale::kLowest, 1.0f);
}

}  // namespace

ResolutionScale::ResolutionScale(float scale, bool follows, double budget)
    : scale_(std::clamp(scale, kLowest, 1.0f)), follows_(follows), budget_(budget) {}

ResolutionScale ResolutionScale::following(double budget_seconds) {
  return ResolutionScale(1.0f, true, budget_seconds);
}

ResolutionScale ResolutionScale::fixed(float scale) {
  return ResolutionScale(scale, false, 0.0);
}

void ResolutionScale::frame_took(double seconds) {
  if (!follows_) {
    return;
  }
  ++frames_;
  seconds_ += seconds;
  if (frames_ < kWindow) {
    return;
  }
  const double average = seconds_ / frames_;
  frames_ = 0;
  seconds_ = 0.0;
  if (average > budget_ * kLate && scale_ > kLowest) {
    // The frame's cost goes with the pixels: the square of the scale.
    scale_ = on_step(scale_ * static_cast<float>(std::sqrt(budget_ * 0.9 / average)));
    if (just_rose_) {
      calm_needed_ = std::min(calm_needed_ * 2, kLongestWait);
    }
    just_rose_ = false;
    calm_frames_ = 0;
    return;
  }
  just_rose_ = false;
  if (average > budget_ * kCalm || scale_ >= 1.0f) {
    calm_frames_ = 0;
    return;
  }
  calm_frames_ += kWindow;
  if (calm_frames_ >= calm_needed_) {
    scale_ = std::min(1.0f, on_step(scale_ + kStep * 1.5f));
    calm_frames_ = 0;
    just_rose_ = true;
  }
}

}  // namespace wb
