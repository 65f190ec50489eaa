/*
 * Plays the world with random input, one step() per frame, and tallies the result in counts_. A
 * step first notices a scene change, then lifts a pointer whose time is up, then rolls for taps,
 * joystick axes, actions, panels and scene loads. The tap methods share one pointer: they set
 * held_point_ and hold_frames_, press_held_point() puts it down, and release_due() lifts it in a
 * later step.
 */
#include "app/monkey.hpp"

#include <sys/resource.h>

#include <iterator>
#include <vector>

#include "engine/input/input_actions.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

namespace {

// The monkey's pointer number, apart from the mouse (0) and touch fingers (1 and up).
constexpr int kPointer = 90;

}  // namespace

// Mixing a constant into the seed keeps this generator from starting on the very number passed in,
// which may seed the world as well.
Monkey::Monkey(wb::World& world, std::uint64_t seed)
    : world_(world), random_(seed ^ 0x6d6f6e6b6579ull) {}

// The upper end is exclusive, as callers index with the result: a count of 3 gives 0, 1 or 2.
std::size_t Monkey::pick(std::size_t count) {
  return static_cast<std::size_t>(random_.range_int(0, static_cast<std::int32_t>(count)));
}

bool Monkey::chance(double probability) {
  return random_.unit_real() < probability;
}

void Monkey::step() {
  const int scene = world_.active_scene().build_number;
  if (scene != last_scene_) {
    if (last_scene_ != -1 || scene != -1) {
      ++counts_.scenes_loaded;
    }
    last_scene_ = scene;
    holding_ = false;  // a load lets go of every pointer
    panel_frames_ = 0;
  }
  release_due();
  // holding_ is tested before chance(), so a held pointer draws no number here; swapping the tests
  // would shift the later choices of a seed.
  if (!holding_ && chance(0.25)) {
    tap_button();
  }
  if (!holding_ && chance(0.02)) {
    tap_anywhere();
  }
  if (chance(0.05)) {
    hold_axes();
  }
  if (chance(0.04)) {
    command_action();
  }
  if (!holding_ && panel_frames_ == 0 && chance(0.01)) {
    open_and_close_panel();
  }
  // This also runs in the step that opened the panel: a count of 20 drops to 19 at once, and back
  // is pressed 19 steps later, after the opening tap (at most 12 frames) has ended.
  if (panel_frames_ > 0 && --panel_frames_ == 0) {
    // Close what the tap opened, as a player backs out of a screen.
    if (auto* input = world_.system<wb::InputActions>();
        input && input->command("back", wb::InputActions::Command::press)) {
      ++counts_.panels;
      ++counts_.actions;
      ++counts_.presses;
    }
  }
  if (chance(0.0015)) {
    load_random_scene();
  }
  ++counts_.frames;
}

void Monkey::release_due() {
  // A count of 1 lifts the pointer in the next step, a count of 3 in the third step after the
  // press.
  if (!holding_ || --hold_frames_ > 0) {
    return;
  }
  holding_ = false;
  if (auto* input = world_.system<wb::InputActions>()) {
    input->pointer_up(held_point_, kPointer);
  }
}

void Monkey::press_held_point() {
  holding_ = true;
  if (auto* input = world_.system<wb::InputActions>()) {
    input->pointer_down(held_point_, kPointer);
  }
  ++counts_.presses;
}

void Monkey::tap_button() {
  auto* ui = world_.system<wb::UiSystem>();
  if (!ui) {
    return;
  }
  std::vector<const wb::Object*> buttons;
  for (const wb::Object* object : ui->draw_list()) {
    const auto* button = object->get<wb::Button>();
    if (button && button->live() && button->interactable()) {
      buttons.push_back(object);
    }
  }
  if (buttons.empty()) {
    return;
  }
  const wb::Object& chosen = *buttons[pick(buttons.size())];
  const wb::Rect rect = wb::screen_rect_of(chosen);
  const float across = random_.range_real(0.1f, 0.9f);
  const float up = random_.range_real(0.1f, 0.9f);
  // Staying between 0.1 and 0.9 of each side keeps the point off the edges: min (100, 50), size
  // 200 by 80 and factors 0.5 and 0.25 give (200, 70).
  held_point_ = rect.min + rect.size() * wb::Vec2(across, up);
  hold_frames_ = random_.range_int(1, 13);
  press_held_point();
}

void Monkey::tap_anywhere() {
  auto* ui = world_.system<wb::UiSystem>();
  if (!ui) {
    return;
  }
  const wb::Vec2 screen = ui->screen_size();
  const float x = random_.range_real(0.0f, screen.x);
  const float y = random_.range_real(0.0f, screen.y);
  held_point_ = wb::Vec2(x, y);
  hold_frames_ = random_.range_int(1, 31);
  press_held_point();
}

void Monkey::hold_axes() {
  const bool let_go = chance(0.3);
  const float horizontal = let_go ? 0.0f : random_.range_real(-1.0f, 1.0f);
  const float vertical = let_go ? 0.0f : random_.range_real(-1.0f, 1.0f);
  for (wb::Component* c : world_.find_all<wb::TouchJoystick>()) {
    auto* stick = static_cast<wb::TouchJoystick*>(c);
    stick->hold_axis("Horizontal", horizontal);
    stick->hold_axis("Vertical", vertical);
  }
}

void Monkey::command_action() {
  auto* input = world_.system<wb::InputActions>();
  const wb::ActionMap* map = input ? input->bindings() : nullptr;
  if (!map || map->actions().empty()) {
    return;
  }
  const auto& actions = map->actions();
  const auto& action = actions[pick(actions.size())];
  using Command = wb::InputActions::Command;
  static constexpr Command kCommands[] = {Command::press, Command::down, Command::up};
  const Command what = kCommands[pick(std::size(kCommands))];
  // A command that returns false leaves the counts alone.
  if (input->command(action.name, what)) {
    ++counts_.actions;
    ++counts_.presses;
  }
}

// A shown button that is not a level's play control: menus, shops and pause open panels.
void Monkey::open_and_close_panel() {
  tap_button();
  // step() calls this only with no pointer held, so holding_ now means a button was found and
  // pressed; otherwise no back is scheduled.
  if (holding_) {
    panel_frames_ = random_.range_int(20, 121);
  }
}

void Monkey::load_random_scene() {
  const auto& entries = world_.build_list().entries();
  if (entries.empty()) {
    return;
  }
  const auto& entry = entries[pick(entries.size())];
  // The load is counted in step(), when the active build number changes, which also catches
  // changes the game makes itself.
  world_.load_scene(entry.build_number);
}

double peak_memory_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kB on Linux
}

}  // namespace app
