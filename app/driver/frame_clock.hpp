#pragma once
// How long each frame of a run lasts: the fixed frame time (the runner, and every recorded,
// replayed, scripted or automated run, so that the same inputs give the same game), or the
// real time since the last frame (a player's window; the world caps a frame at 1/3 s).

#include <chrono>
#include <optional>

namespace app {

class FrameClock {
 public:
  static FrameClock fixed(double seconds) { return FrameClock(seconds, true); }
  // Real time; the first frame, and the first after restart(), last `first` seconds.
  static FrameClock real_time(double first) { return FrameClock(first, false); }

  bool is_fixed() const { return fixed_; }

  // The length of the frame about to run.
  double next() {
    if (fixed_) {
      return seconds_;
    }
    const auto now = std::chrono::steady_clock::now();
    const double real = last_ ? std::chrono::duration<double>(now - *last_).count() : seconds_;
    last_ = now;
    return real;
  }
  // The time until the next frame is not a frame of the game (the app was away).
  void restart() { last_.reset(); }

 private:
  FrameClock(double seconds, bool fixed) : seconds_(seconds), fixed_(fixed) {}

  double seconds_;
  bool fixed_;
  std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace app
