#include "app/autoplay/autoplayer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autoplay/steering.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/preferences.hpp"

namespace app {

namespace {

// The autoplayer's finger, apart from the mouse (0), real touches and the monkey.
constexpr int kFinger = 7;
// Frames between two looks at the field, and between two bites, as a quick thumb plays.
constexpr int kLookEvery = 3;
constexpr int kBiteEvery = 6;
// Frames to let a tap take effect before reading the screen again.
constexpr int kAfterTap = 10;
// A point further than this is run to.
constexpr float kRunFrom = 6.0f;

}  // namespace

std::string result_line(const LevelResult& r) {
  char line[160];
  std::snprintf(line, sizeof line, "level %d: %s in %.1f s, coins %d, health %.0f%%", r.level,
                r.cleared ? "cleared" : "not cleared", r.seconds, r.coins,
                static_cast<double>(r.health) * 100.0);
  return line;
}

Autoplayer::Autoplayer(wb::World& world, InputPort& input, int last_level)
    : world_(world),
      input_(input),
      screen_(world),
      last_level_(std::clamp(last_level, 1, kLevelCount)) {}

double Autoplayer::now() const {
  return world_.time().scaled_time();
}

double Autoplayer::real_now() const {
  return real_clock_;
}

int Autoplayer::stored_coins() const {
  const auto* prefs = world_.system<wb::Preferences>();
  return prefs ? prefs->get_int("coins") : 0;
}

std::string Autoplayer::summary() const {
  int cleared = 0;
  double seconds = 0.0;
  for (const LevelResult& r : results_) {
    cleared += r.cleared ? 1 : 0;
    seconds += r.seconds;
  }
  char line[160];
  std::snprintf(line, sizeof line,
                "autoplay: %d of %d levels cleared in %.1f s of game time, %d coins", cleared,
                last_level_, seconds, stored_coins());
  return line;
}

void Autoplayer::fail(std::string why) {
  failure_ = "autoplay: level " + std::to_string(level_) + ": " + std::move(why);
  hold(0.0f, 0.0f);
  hold_run(false);
  done_ = true;
}

void Autoplayer::hold(float horizontal, float vertical) {
  if (horizontal != held_horizontal_ && input_.axis("Horizontal", horizontal)) {
    held_horizontal_ = horizontal;
  }
  if (vertical != held_vertical_ && input_.axis("Vertical", vertical)) {
    held_vertical_ = vertical;
  }
}

void Autoplayer::hold_run(bool run) {
  if (run != running_ && input_.action("run", run ? "down" : "up")) {
    running_ = run;
  }
}

bool Autoplayer::tap(std::string_view label) {
  std::optional<ShownButton> button = screen_.button_labelled(label);
  if (!button) {
    return false;
  }
  const std::optional<wb::Vec2> point = screen_.tap_point(*button);
  if (!point) {
    return false;
  }
  input_.pointer_down(*point, kFinger);
  finger_ = point;
  quiet_frames_ = kAfterTap;
  return true;
}

void Autoplayer::step() {
  if (done_) {
    return;
  }
  real_clock_ += world_.time().real_frame_time();
  if (finger_) {
    input_.pointer_up(*finger_, kFinger);
    finger_.reset();
    return;
  }
  if (quiet_frames_ > 0) {
    --quiet_frames_;
    return;
  }
  // The window's ads wait for the player (the headless surface leaves each at once): leave
  // it with the back action, as Esc would.
  if (const auto* ads = world_.system<wb::AdSurface>(); ads && ads->full_screen_showing()) {
    input_.action("back", "press");
    quiet_frames_ = kAfterTap;
    return;
  }
  switch (phase_) {
    case Phase::menus:
      step_menus();
      break;
    case Phase::objective:
      step_objective();
      break;
    case Phase::playing:
      step_playing();
      break;
    case Phase::cleared:
      step_cleared();
      break;
  }
}

void Autoplayer::step_menus() {
  if (real_now() - phase_started_ > kMenuBound) {
    fail("the menus did not lead to the level within " + std::to_string(int(kMenuBound)) + " s");
    return;
  }
  const LevelPlan* plan = plan_of_level(level_);
  const std::string wanted = "Level" + std::to_string(level_);
  if (screen_.scene_name() == wanted) {
    phase_ = Phase::objective;
    phase_started_ = real_now();
    to_defeat_ = plan->defeat;
    next_walk_ = 0;
    return;
  }
  if (tap("SKIP")) {  // the intro of the first run
    return;
  }
  // The level panel: choose the level by its number, then its play button.
  if (!level_chosen_ && tap(std::to_string(level_))) {
    level_chosen_ = true;
    return;
  }
  if (tap("PLAY")) {
    return;
  }
}

void Autoplayer::step_objective() {
  if (real_now() - phase_started_ > kMenuBound) {
    fail("the objective's button did not show within " + std::to_string(int(kMenuBound)) + " s");
    return;
  }
  if (tap("OK") || tap("START")) {
    phase_ = Phase::playing;
    level_started_ = now();
    phase_started_ = real_now();
    frames_to_look_ = 1;
  }
}

void Autoplayer::step_playing() {
  const LevelPlan* plan = plan_of_level(level_);
  if (screen_.button_labelled("NEXT")) {
    hold(0.0f, 0.0f);
    hold_run(false);
    LevelResult r;
    r.level = level_;
    r.cleared = true;
    r.seconds = now() - level_started_;
    r.coins = stored_coins();
    r.health = screen_.player_health();
    results_.push_back(r);
    if (output_) {
      output_(result_line(r));
    }
    phase_ = Phase::cleared;
    phase_started_ = real_now();
    return;
  }
  if (screen_.shown("/LevelUI/Fail")) {
    LevelResult r;
    r.level = level_;
    r.seconds = now() - level_started_;
    r.coins = stored_coins();
    results_.push_back(r);
    if (output_) {
      output_(result_line(r));
    }
    fail("the player was defeated");
    return;
  }
  // The real clock too: a game stopped by a panel the plan did not expect must not hang.
  if (now() - level_started_ > kLevelBound || real_now() - phase_started_ > 1.5 * kLevelBound) {
    fail("not cleared within " + std::to_string(int(kLevelBound)) + " s of game time");
    return;
  }
  ++frames_since_bite_;
  if (--frames_to_look_ > 0) {
    return;
  }
  frames_to_look_ = kLookEvery;
  const std::optional<Pose> pose = screen_.player();
  if (!pose) {
    return;
  }
  // Level 1: a prompt shows by a marked animal; pressing it defeats the animal.
  if (plan->by_prompt && screen_.button_labelled("DEFEAT THE")) {
    hold(0.0f, 0.0f);
    tap("DEFEAT THE");
    return;
  }
  // Animals that are down leave the list for good.
  std::erase_if(to_defeat_, [&](const std::string& path) {
    const wb::Object* animal = screen_.shown(path);
    if (!animal) {
      return true;
    }
    const std::optional<float> health = screen_.health_of(*animal);
    return health && *health <= 0.0f;
  });
  if (!to_defeat_.empty()) {
    const wb::Object* nearest = nullptr;
    float best = 0.0f;
    for (const std::string& path : to_defeat_) {
      const wb::Object* animal = screen_.shown(path);
      const wb::Vec3 p = animal->transform().position();
      const float d = ground_distance(*pose, p.x, p.z);
      if (!nearest || d < best) {
        nearest = animal;
        best = d;
      }
    }
    const wb::Vec3 p = nearest->transform().position();
    StickHold stick = steer(*pose, p.x, p.z, !plan->by_prompt);
    if (plan->by_prompt && best < 1.0f) {
      stick.vertical = 0.0f;  // by the animal: wait for its prompt
    }
    hold(stick.horizontal, stick.vertical);
    if (stick.bite && !plan->by_prompt && frames_since_bite_ >= kBiteEvery) {
      input_.action("attack", "press");
      frames_since_bite_ = 0;
    }
    return;
  }
  while (next_walk_ < plan->walk.size()) {
    const auto [x, z] = plan->walk[next_walk_];
    if (ground_distance(*pose, x, z) < kArrived) {
      ++next_walk_;
      continue;
    }
    const StickHold stick = steer(*pose, x, z, false);
    hold(stick.horizontal, stick.vertical);
    // A long straight way is run, as a player holds the run button once it is there.
    hold_run(ground_distance(*pose, x, z) > kRunFrom && std::abs(bearing(*pose, x, z)) < 20.0f);
    return;
  }
  hold_run(false);
  hold(0.0f, 0.0f);  // all done: wait for the clear panel
}

void Autoplayer::step_cleared() {
  if (level_ >= last_level_) {
    done_ = true;
    return;
  }
  if (real_now() - phase_started_ > kMenuBound) {
    fail("the clear panel's next button could not be pressed");
    return;
  }
  if (tap("NEXT")) {
    ++level_;
    level_chosen_ = false;
    phase_ = Phase::menus;
    phase_started_ = real_now();
  }
}

}  // namespace app
