#pragma once
// The autoplayer: plays the game from a fresh save as a person would, levels 1 to 7. It
// reads the screen (screen_reader.hpp), taps the buttons it reads there (the intro's skip,
// the menu's play and level buttons, the objective's OK, the prompts, the clear panel's
// next) with a finger through the controls' pointer routing, steers with the joystick's
// axes (steering.hpp), runs long ways with the run action and bites with the attack
// action, following each level's plan
// (level_plans.hpp). Everything it does goes through an InputPort, so a run can be
// recorded; it never moves an object, writes a field or a saved key, or calls an operation.
//
// With a human handicap (human.hpp) it plays as a person would: late, by what the screen
// shows, with a wandering aim and thumb. A run that starts in a level scene (--scene Level4)
// begins with that level.
//
// Call step() before each frame of the world, then the frame, until done(). Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/human.hpp"
#include "app/autoplay/input_port.hpp"
#include "app/autoplay/level_plans.hpp"
#include "app/autoplay/screen_reader.hpp"
#include "app/autoplay/steering.hpp"
#include "engine/core/world.hpp"

namespace app {

struct LevelResult {
  int level = 0;
  bool cleared = false;
  double seconds = 0.0;  // game time from the objective's OK to the clear panel
  int coins = 0;         // the stored balance once the clear panel shows
  float health = 0.0f;   // the player's health bar, 0..1, at that moment
};

// "level 3: cleared in 14.9 s, coins 150, health 100%"
std::string result_line(const LevelResult& result);

class Autoplayer {
 public:
  // Game time a level may take from its OK to its clear panel before the run gives up.
  static constexpr double kLevelBound = 240.0;
  // Real (unscaled) frame time the menus may take to show the next button the player
  // needs; the clear panel stops the game's clock, so this one counts frames.
  static constexpr double kMenuBound = 60.0;

  // `human`: play with a person's handicaps, drawn from this seed.
  Autoplayer(wb::World& world, InputPort& input, int last_level = kLevelCount,
             std::optional<std::uint64_t> human = std::nullopt);

  // One line per level as it ends (the result line), then nothing more.
  void set_output(std::function<void(std::string_view)> output) { output_ = std::move(output); }

  // Chooses this frame's inputs.
  void step();
  bool done() const { return done_; }
  // Empty when every level up to the last was cleared; else why the run stopped.
  const std::string& failure() const { return failure_; }
  const std::vector<LevelResult>& results() const { return results_; }
  // "autoplay: 7 of 7 levels cleared in 312.4 s of game time, 350 coins"
  std::string summary() const;

 private:
  enum class Phase { menus, objective, playing, cleared };

  void step_menus();
  void step_objective();
  void step_playing();
  void step_cleared();
  // Taps a shown button (down now, up on the next frame); false when none has the label.
  bool tap(std::string_view label);
  void tap_at(wb::Vec2 point);
  // Where to head next: the nearest animal to defeat as this player knows of it, if any.
  struct Goal {
    wb::Vec3 at{};
    bool animal = false;               // an animal in sight: bite it (else a place to walk to)
    const SeenAnimal* seen = nullptr;  // that animal
  };
  std::optional<Goal> animal_goal(const Sight& seen, const Pose& pose);
  // The stick to hold for a goal, the way the stick steers, with the thumb's slip.
  StickHold steer_to(const Sight& seen, const wb::Vec3& at, bool at_animal,
                     const Reach& reach = {});
  void hold(float horizontal, float vertical);
  // Holds the run action down or lets it go (a change only).
  void hold_run(bool run);
  void fail(std::string why);
  double now() const;
  double real_now() const;
  int stored_coins() const;

  wb::World& world_;
  InputPort& input_;
  ScreenReader screen_;
  int first_level_ = 1;
  int last_level_;
  std::unique_ptr<HumanHandicap> human_;
  bool scene_seen_ = false;
  std::optional<wb::Vec3> search_point_;
  double search_until_ = 0.0;
  std::optional<wb::Vec3> level_start_;
  Reach reach_;
  std::function<void(std::string_view)> output_;

  Phase phase_ = Phase::menus;
  int level_ = 1;  // the level being reached or played
  bool level_chosen_ = false;
  std::vector<std::string> to_defeat_;
  std::size_t next_walk_ = 0;
  double phase_started_ = 0.0;  // on the real clock
  double real_clock_ = 0.0;
  double level_started_ = 0.0;
  // A finger held down by the last tap, lifted on the next frame.
  std::optional<wb::Vec2> finger_;
  int quiet_frames_ = 0;  // frames to wait after a tap for the screen to change
  int frames_to_look_ = 0;
  int frames_since_bite_ = 1000;
  float held_horizontal_ = 0.0f;
  float held_vertical_ = 0.0f;
  bool running_ = false;
  bool done_ = false;
  std::string failure_;
  std::vector<LevelResult> results_;
};

}  // namespace app
