#pragma once
// Game time: the time scale, the frame time and the scaled clock.

#include <algorithm>
#include <cstdint>

namespace wb {

class Time {
 public:
  // Fixed physics step, in seconds of scaled time.
  static constexpr double kFixedStep = 0.02;
  // Longest real frame that counts; a longer stall is treated as this long.
  static constexpr double kMaxFrame = 1.0 / 3.0;

  float scale() const { return scale_; }
  // Negative scales are taken as 0.
  void set_scale(float scale) { scale_ = std::max(0.0f, scale); }

  // Scaled length of the current frame in seconds (0 while the scale is 0).
  float frame_time() const { return frame_time_; }
  // Real (unscaled, capped) length of the current frame.
  float real_frame_time() const { return real_frame_time_; }
  // Scaled seconds since the world began.
  double scaled_time() const { return scaled_time_; }
  std::uint64_t frame_count() const { return frame_count_; }

 private:
  friend class World;
  float scale_ = 1.0f;
  float frame_time_ = 0.0f;
  float real_frame_time_ = 0.0f;
  double scaled_time_ = 0.0;
  double step_accumulator_ = 0.0;
  std::uint64_t frame_count_ = 0;
};

}  // namespace wb
