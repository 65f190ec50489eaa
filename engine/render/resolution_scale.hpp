#pragma once
// The share of the window's width and height the scene is drawn at, chosen from how long
// frames take, so that a slow device (a software rasterizer, a cheap phone's GPU) keeps its
// frame rate: the scene costs its pixels, and the UI on top stays sharp at the full size.
//
// Fed the length of every presented frame (the time between two presents, so it counts
// whatever the GPU and the swap took). Frames that run past the budget for a while bring
// the scale down in one step sized by how far past they ran (the pixels go as its square);
// frames well within it for longer bring it up a step, and a rise that has to be taken back
// makes the next one wait twice as long. A fixed scale (tests, screenshots, the benchmark)
// does not move. Plain arithmetic: no GL here.

namespace wb {

class ResolutionScale {
 public:
  static constexpr float kStep = 0.05f;
  static constexpr float kLowest = 0.5f;

  // Follows the frames, aiming at `budget_seconds` a frame (60 a second by default).
  static ResolutionScale following(double budget_seconds = 1.0 / 60.0);
  // Stays at `scale` (clamped to kLowest..1).
  static ResolutionScale fixed(float scale);

  float scale() const { return scale_; }
  bool follows() const { return follows_; }
  // One presented frame of `seconds`.
  void frame_took(double seconds);

 private:
  ResolutionScale(float scale, bool follows, double budget);
  float scale_;
  bool follows_;
  double budget_;
  // The frames of the window being judged and their total length.
  int frames_ = 0;
  double seconds_ = 0.0;
  // Frames within the budget in a row, and how many it takes before a rise.
  int calm_frames_ = 0;
  int calm_needed_ = 120;
  bool just_rose_ = false;
};

}  // namespace wb
