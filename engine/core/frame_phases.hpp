#pragma once
// Where a frame's time goes: behaviours (every component hook, delayed call and wait
// routine), physics, navigation, animation, and the rest (UI, removals, the queue). Off
// unless a caller hands the world a tally (World::measure_phases): then each part of the
// frame reads the thread's processor clock twice (a system call each, about a
// microsecond a frame in all), which is why no frame pays for it otherwise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wb {

enum class FramePhase : std::uint8_t { behaviours, physics, navigation, animation, other };
inline constexpr std::size_t kFramePhaseCount = 5;

constexpr std::string_view frame_phase_name(FramePhase phase) {
  constexpr std::array<std::string_view, kFramePhaseCount> kNames = {
      "behaviours", "physics", "navigation", "animation", "other"};
  return kNames[static_cast<std::size_t>(phase)];
}

// The clock the phases are measured with, in seconds: the calling thread's processor time
// (in WebAssembly, which has none, the wall clock).
double frame_phase_clock();

// Processor seconds spent in each phase over the frames counted since the tally was made or reset.
struct FramePhaseTimes {
  std::array<double, kFramePhaseCount> seconds{};
  std::uint64_t frames = 0;

  double seconds_in(FramePhase phase) const { return seconds[static_cast<std::size_t>(phase)]; }
  void reset() { *this = FramePhaseTimes{}; }
};

}  // namespace wb
