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
// A person looks for animals this far around where the level started, a while at each spot.
constexpr float kSearchRadius = 20.0f;
constexpr double kSearchSeconds = 8.0;
// How wide a person takes an animal's body to be when judging whether the snake points at it.
constexpr float kBodyWidth = 0.5f;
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

Autoplayer::Autoplayer(wb::World& world, InputPort& input, int last_level,
                       std::optional<std::uint64_t> human)
    : world_(world),
      input_(input),
      screen_(world),
      last_level_(std::clamp(last_level, 1, kLevelCount)) {
  if (human) {
    human_ = std::make_unique<HumanHandicap>(*human);
  }
}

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
                last_level_ - first_level_ + 1, seconds, stored_coins());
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
  tap_at(*point);
  return true;
}

void Autoplayer::tap_at(wb::Vec2 point) {
  input_.pointer_down(point, kFinger);
  finger_ = point;
  quiet_frames_ = kAfterTap;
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
  // A run started in a level scene begins with that level.
  if (!scene_seen_ && !screen_.scene_name().empty()) {
    scene_seen_ = true;
    for (int level = 1; level <= last_level_; ++level) {
      if (screen_.scene_name() == "Level" + std::to_string(level)) {
        level_ = first_level_ = level;
      }
    }
  }
  const LevelPlan* plan = plan_of_level(level_);
  const std::string wanted = "Level" + std::to_string(level_);
  if (screen_.scene_name() == wanted) {
    phase_ = Phase::objective;
    phase_started_ = real_now();
    to_defeat_ = plan->defeat;
    next_walk_ = 0;
    search_point_.reset();
    level_start_.reset();
    if (human_) {
      // A person walks up close and bites; it knows no trick of standing off.
      reach_ = Reach{static_cast<float>(1.0 + human_->uniform()), 0.0f, kBodyWidth};
    }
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
  Sight sight = screen_.look(to_defeat_, real_now());
  const Sight* seen = &sight;
  if (human_) {
    seen = &human_->react(std::move(sight));
    human_->remember(*seen);
  }
  if (--frames_to_look_ > 0) {
    return;
  }
  frames_to_look_ = kLookEvery;
  if (!seen->player) {
    return;
  }
  const Pose& pose = *seen->player;
  if (!level_start_) {
    level_start_ = pose.position;
  }
  // Level 1: a prompt shows by a marked animal; pressing it defeats the animal.
  if (plan->by_prompt && seen->prompt) {
    hold(0.0f, 0.0f);
    tap_at(*seen->prompt);
    return;
  }
  // Animals that are down leave the list for good.
  std::erase_if(to_defeat_, [&](const std::string& path) {
    for (const SeenAnimal& animal : seen->animals) {
      if (animal.path == path) {
        return !animal.shown || (animal.health && *animal.health <= 0.0f);
      }
    }
    return false;
  });
  const int bite_every =
      human_ ? static_cast<int>(std::lround(60.0 / HumanHandicap::kBitesPerSecond)) : kBiteEvery;
  if (!to_defeat_.empty()) {
    const std::optional<Goal> goal = animal_goal(*seen, pose);
    if (!goal) {
      hold(0.0f, 0.0f);
      return;
    }
    const bool at_animal = goal->animal && !plan->by_prompt;
    Reach reach = reach_;
    if (human_ && goal->seen) {
      reach.stop =
          human_->stand_off(goal->seen->path, goal->seen->health,
                            ground_distance(pose, goal->at.x, goal->at.z), seen->time, reach_.stop);
    }
    StickHold stick = steer_to(*seen, goal->at, at_animal, reach);
    if (plan->by_prompt && goal->animal && ground_distance(pose, goal->at.x, goal->at.z) < 1.0f) {
      stick.vertical = 0.0f;  // by the animal: wait for its prompt
    }
    hold(stick.horizontal, stick.vertical);
    if (stick.bite && at_animal && frames_since_bite_ >= bite_every) {
      input_.action("attack", "press");
      frames_since_bite_ = 0;
    }
    return;
  }
  while (next_walk_ < plan->walk.size()) {
    auto [x, z] = plan->walk[next_walk_];
    if (ground_distance(pose, x, z) < kArrived) {
      ++next_walk_;
      continue;
    }
    if (human_) {
      const wb::Vec3 aim = human_->believed("walk " + std::to_string(next_walk_), pose,
                                            wb::Vec3(x, 0.0f, z), false, seen->time);
      x = aim.x;
      z = aim.z;
    }
    const StickHold stick = steer_to(*seen, wb::Vec3(x, 0.0f, z), false);
    hold(stick.horizontal, stick.vertical);
    // A long straight way is run, as a player holds the run button once it is there.
    hold_run(ground_distance(pose, x, z) > kRunFrom && std::abs(bearing(pose, x, z)) < 20.0f);
    return;
  }
  hold_run(false);
  hold(0.0f, 0.0f);  // all done: wait for the clear panel
}

StickHold Autoplayer::steer_to(const Sight& seen, const wb::Vec3& at, bool at_animal,
                               const Reach& reach) {
  const Pose& pose = *seen.player;
  if (seen.steering == wb::Steering::turn) {
    StickHold stick = steer(pose, at.x, at.z, at_animal, reach);
    if (human_) {
      stick.horizontal = stick_tenths(stick.horizontal + human_->thumb_travel(seen.time));
    }
    return stick;
  }
  StickHold stick = steer_direct(pose, seen.camera_yaw, at.x, at.z, at_animal, reach);
  if (human_ && (stick.horizontal != 0.0f || stick.vertical != 0.0f)) {
    // The thumb slips round the rim and in and out of it.
    const float length = std::hypot(stick.horizontal, stick.vertical);
    const float degrees = std::atan2(stick.horizontal, stick.vertical) * 180.0f / float(M_PI);
    const bool bite = stick.bite;
    stick = stick_towards(degrees + human_->thumb_degrees(seen.time),
                          std::clamp(length + human_->thumb_travel(seen.time), 0.1f, 1.0f));
    stick.bite = bite;
  }
  return stick;
}

std::optional<Autoplayer::Goal> Autoplayer::animal_goal(const Sight& seen, const Pose& pose) {
  std::optional<Goal> best;
  float best_distance = 0.0f;
  auto consider = [&](const wb::Vec3& at, bool animal, const SeenAnimal* which) {
    const float d = ground_distance(pose, at.x, at.z);
    if (!best || d < best_distance) {
      best = Goal{at, animal, which};
      best_distance = d;
    }
  };
  for (const SeenAnimal& animal : seen.animals) {
    const bool listed =
        std::find(to_defeat_.begin(), to_defeat_.end(), animal.path) != to_defeat_.end();
    if (!listed || !animal.shown) {
      continue;
    }
    if (!human_) {
      consider(animal.position, true, &animal);  // knows where every animal is
    } else if (animal.on_screen || animal.on_map) {
      consider(human_->believed(animal.path, pose, animal.position, !animal.on_screen, seen.time),
               animal.on_screen, &animal);
    }
  }
  if (best || !human_) {
    return best;
  }
  // Out of sight: go where one was seen last, else look around.
  for (const std::string& path : to_defeat_) {
    if (std::optional<wb::Vec3> where = human_->last_seen(path, seen.time)) {
      consider(*where, false, nullptr);
    }
  }
  if (best) {
    return best;
  }
  if (!search_point_ || seen.time > search_until_ ||
      ground_distance(pose, search_point_->x, search_point_->z) < 2.0f * kArrived) {
    search_point_ = human_->search_point(level_start_.value_or(pose.position), kSearchRadius);
    search_until_ = seen.time + kSearchSeconds;
  }
  return Goal{*search_point_, false, nullptr};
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
