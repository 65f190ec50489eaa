#pragma once
// The monkey: a seeded stand-in for a careless player that presses whatever is on screen.
// Each frame it may tap a random shown button (pointer down and, a few frames later, up,
// through the controls' routing and the UI's own hit testing, so it presses only what a
// finger could), tap a random point of the screen, hold random joystick axes or let go of
// them, press, hold or let go of a random action of the controls
// (content/input/bindings.yaml: steering, run, attack, fire, back), open a panel by tapping
// a shown button and close it again with the back action, or load a random scene of the
// build list. Its own random numbers are apart from the world's, so the game's behaviour
// under a given seed does not depend on what the monkey chose.
//
// Main thread only; call step() before each frame of the world it plays.

#include <cstddef>
#include <cstdint>

#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"

namespace app {

struct MonkeyCounts {
  std::int64_t frames = 0;
  std::int64_t scenes_loaded = 0;
  std::int64_t presses = 0;  // taps and action commands
  std::int64_t actions = 0;  // of the presses, the action commands
  std::int64_t panels = 0;   // panels opened and closed again with back
};

class Monkey {
 public:
  Monkey(wb::World& world, std::uint64_t seed);

  // Chooses this frame's inputs. Counts the frame, the presses and any scene that loaded.
  void step();
  const MonkeyCounts& counts() const { return counts_; }

 private:
  void tap_button();
  void tap_anywhere();
  void hold_axes();
  void command_action();
  void open_and_close_panel();
  void load_random_scene();
  void release_due();
  // A finger down at held_point_, through the controls' routing (the ad, the stick, the UI).
  void press_held_point();
  bool chance(double probability);
  // A uniform index below `count` (count >= 1).
  std::size_t pick(std::size_t count);

  wb::World& world_;
  wb::Random random_;
  MonkeyCounts counts_;
  int last_scene_ = -1;
  // The pointer held down by the last tap, let go when its frames run out.
  bool holding_ = false;
  wb::Vec2 held_point_{};
  int hold_frames_ = 0;
  // Frames until a panel opened by a tap is closed with the back action (0: none open).
  int panel_frames_ = 0;
};

// Peak resident memory of this process so far, in MB (the kernel's high-water mark).
double peak_memory_mb();

}  // namespace app
