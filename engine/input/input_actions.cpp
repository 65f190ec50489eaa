/*
 * Turns queued key, gamepad, command and pointer inputs into joystick axis values, pointer events
 * and button clicks. The public calls append to queue_; on_frame_begin swaps it into running_, and
 * run hands each entry to its apply method. Device and command entries change stored state and
 * then call update, which works out the action values afresh, calls on_down_change where an action
 * crossed the threshold and passes changed axis sums to the joysticks. Pointer entries bypass the
 * actions and go to the ad surface, a joystick drag or the UiSystem. Without a map from
 * set_bindings, update returns at once and only pointers and background have an effect.
 */
#include "engine/input/input_actions.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/object.hpp"
#include "engine/input/stick_area.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"

namespace wb {

namespace {

// The screen's size when the world has no UiSystem to say it.
constexpr Vec2 kFallbackScreen{1280.0f, 720.0f};

// Enum to array index with no range check: key, pad_button and pad_axis drop values from count
// upwards before they queue anything, and action_value takes the map's values as they are.
std::size_t at(auto e) {
  return static_cast<std::size_t>(e);
}

// The topmost shown, interactable button of the UI for which `matches` holds.
template <typename Match>
Button* topmost_button(const World& world, Match matches) {
  const UiSystem* ui = world.system<UiSystem>();
  if (!ui) {
    return nullptr;
  }
  const std::vector<Object*>& list = ui->draw_list();
  // Walks the draw list backwards because what is drawn last lies on top. Entries may be null, and
  // a button that fails a test does not end the search, so one below it can still be found.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Button* button = *it ? (*it)->get<Button>() : nullptr;
    if (button && button->live() && button->interactable() && matches(*button)) {
      return button;
    }
  }
  return nullptr;
}

// A step without arg matches the operation whatever the button passes. With arg 3, an entry
// show_panel(3) matches and show_panel(2) does not. One matching entry of on_click is enough.
bool calls(const Button& button, const PressStep& step) {
  for (const EventTarget& e : button.on_click.entries) {
    if (e.operation && e.operation->name == step.name && (!step.arg || e.arg == *step.arg)) {
      return true;
    }
  }
  return false;
}

// Only the object's name is lowered, so the step's words must already be lower case to match. The
// test is for a substring: the word back matches BackButton and also Feedback.
bool named_like(const Button& button, const PressStep& step) {
  std::string name = button.object().name();
  // tolower is undefined for negative values other than EOF, so each byte passes through unsigned
  // char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(step.words.begin(), step.words.end(),
                     [&](const std::string& w) { return name.find(w) != std::string::npos; });
}

}  // namespace

// The order matters. Queued commands carry indexes into the old map, so they are dropped first;
// the release then runs while the old map and hold types are still in place, so that update can
// reach the old targets. Only after that are the per-action vectors rebuilt to the new map's size.
void InputActions::set_bindings(std::shared_ptr<const ActionMap> map, const TypeRegistry& types) {
  queue_.clear();
  apply_release_all();
  map_ = std::move(map);
  states_.assign(map_ ? map_->actions().size() : 0, ActionState{});
  hold_types_.assign(states_.size(), nullptr);
  axes_.clear();
  if (!map_) {
    return;
  }
  for (std::size_t i = 0; i < map_->actions().size(); ++i) {
    const ActionTarget& target = map_->actions()[i].target;
    if (target.kind == ActionTarget::Kind::hold) {
      hold_types_[i] = types.find(target.hold_type);
    } else if (target.kind == ActionTarget::Kind::axis &&
               std::none_of(axes_.begin(), axes_.end(),
                            [&](const AxisHold& a) { return a.name == target.axis; })) {
      // Actions that share an axis name share one entry, so update adds them into a single sum.
      axes_.push_back({target.axis, 0.0f});
    }
  }
}

void InputActions::key(Key key, bool down) {
  if (key < Key::count) {
    queue_.push_back({Queued::Kind::key, static_cast<std::uint8_t>(key), down});
  }
}

void InputActions::pad_button(PadButton button, bool down) {
  if (button < PadButton::count) {
    queue_.push_back({Queued::Kind::pad_button, static_cast<std::uint8_t>(button), down});
  }
}

void InputActions::pad_axis(PadAxis axis, float value) {
  if (axis < PadAxis::count) {
    Queued q{Queued::Kind::pad_axis, static_cast<std::uint8_t>(axis)};
    q.value = value;
    queue_.push_back(q);
  }
}

// The name is resolved here, so an unknown action is refused at once and the queue carries only an
// index.
bool InputActions::command(std::string_view action, Command what) {
  std::optional<std::size_t> index = map_ ? map_->find(action) : std::nullopt;
  if (!index) {
    return false;
  }
  Queued q{Queued::Kind::command, static_cast<std::uint8_t>(what)};
  q.action = *index;
  queue_.push_back(q);
  return true;
}

void InputActions::pointer_down(Vec2 point, int pointer) {
  queue_pointer(Queued::Kind::pointer_down, point, pointer);
}

void InputActions::pointer_move(Vec2 point, int pointer) {
  queue_pointer(Queued::Kind::pointer_move, point, pointer);
}

void InputActions::pointer_up(Vec2 point, int pointer) {
  queue_pointer(Queued::Kind::pointer_up, point, pointer);
}

void InputActions::queue_pointer(Queued::Kind kind, Vec2 point, int pointer) {
  Queued q{kind};
  q.point = point;
  q.pointer = pointer;
  queue_.push_back(q);
}

void InputActions::release_all() {
  queue_.push_back({Queued::Kind::release_all});
}

void InputActions::background(bool away) {
  queue_.push_back({Queued::Kind::background, 0, away});
}

void InputActions::on_frame_begin(World& world) {
  (void)world;
  // A press may queue more input (an operation that lets go of the controls): that waits
  // for the next frame, as if it came after this one's.
  running_.swap(queue_);
  for (const Queued& input : running_) {
    run(input);
  }
  // Must be empty before the next swap, or these inputs would land in queue_ and run again.
  running_.clear();
}

void InputActions::run(const Queued& q) {
  switch (q.kind) {
    case Queued::Kind::key:
      apply_key(static_cast<Key>(q.code), q.down);
      break;
    case Queued::Kind::pad_button:
      apply_pad_button(static_cast<PadButton>(q.code), q.down);
      break;
    case Queued::Kind::pad_axis:
      apply_pad_axis(static_cast<PadAxis>(q.code), q.value);
      break;
    case Queued::Kind::command:
      // The index was found when the command was queued. set_bindings empties queue_ but not
      // running_, so a map changed during the flush could leave an index past the end of the new
      // states_.
      if (map_ && q.action < states_.size()) {
        apply_command(q.action, static_cast<Command>(q.code));
      }
      break;
    case Queued::Kind::pointer_down:
      apply_pointer_down(q.point, q.pointer);
      break;
    case Queued::Kind::pointer_move:
      apply_pointer_move(q.point, q.pointer);
      break;
    case Queued::Kind::pointer_up:
      apply_pointer_up(q.point, q.pointer);
      break;
    case Queued::Kind::release_all:
      apply_release_all();
      break;
    case Queued::Kind::background:
      // Here down carries the away flag. The controls are let go before the services are told, so
      // the releases reach their targets first.
      if (q.down) {
        apply_release_all();
      }
      if (auto* services = world_.system<PlatformServices>()) {
        services->set_in_background(q.down);
      }
      break;
  }
}

void InputActions::apply_key(Key key, bool down) {
  if (keys_[at(key)] != down) {
    keys_[at(key)] = down;
    update();
  }
}

void InputActions::apply_pad_button(PadButton button, bool down) {
  if (pad_buttons_[at(button)] != down) {
    pad_buttons_[at(button)] = down;
    update();
  }
}

void InputActions::apply_pad_axis(PadAxis axis, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  if (pad_axes_[at(axis)] != value) {
    pad_axes_[at(axis)] = value;
    update();
  }
}

// A press takes two updates so that both edges happen within one frame: a press target runs on the
// first, a hold target is pressed and then released. If a key already holds the action, its value
// goes from 1 to 2 and back, no edge occurs and nothing runs.
void InputActions::apply_command(std::size_t action, Command what) {
  if (what == Command::down || what == Command::press) {
    states_[action].command = true;
    update();
  }
  if (what == Command::up || what == Command::press) {
    states_[action].command = false;
    update();
  }
}

// Reflects the inputs run so far; those still queued do not show until on_frame_begin.
float InputActions::value(std::string_view action) const {
  std::optional<std::size_t> index = map_ ? map_->find(action) : std::nullopt;
  return index ? action_value(*index) : 0.0f;
}

bool InputActions::is_down(std::string_view action) const {
  std::optional<std::size_t> index = map_ ? map_->find(action) : std::nullopt;
  return index && states_[*index].down;
}

// Needs a map and an index inside it, which the callers ensure. The sum is not capped: a key and a
// gamepad button together give 2.
float InputActions::action_value(std::size_t index) const {
  const Action& action = map_->actions()[index];
  float value = states_[index].command ? 1.0f : 0.0f;
  // The keyboard counts once however many of the action's keys are down.
  if (std::any_of(action.keys.begin(), action.keys.end(), [&](Key k) { return keys_[at(k)]; })) {
    value += 1.0f;
  }
  for (PadButton b : action.pad_buttons) {
    value += pad_buttons_[at(b)] ? 1.0f : 0.0f;
  }
  for (const PadDirection& d : action.pad_axes) {
    // With the axis at -0.6, the negative direction travels 0.6 and adds that; the positive one
    // travels -0.6, which is under the dead zone and adds 0.
    float travel = pad_axes_[at(d.axis)] * (d.negative ? -1.0f : 1.0f);
    value += travel < kStickDeadZone ? 0.0f : travel;
  }
  return value;
}

void InputActions::update() {
  if (!map_) {
    return;
  }
  const std::vector<Action>& actions = map_->actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // The threshold is about 0.488, so two stick directions at 0.25 each add up to 0.5 and count
    // as down.
    bool down = action_value(i) >= kDownThreshold;
    if (down != states_[i].down) {
      // Stored before the target runs, so an operation that asks is_down gets the new answer.
      states_[i].down = down;
      on_down_change(i, down);
    }
  }
  for (AxisHold& axis : axes_) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const ActionTarget& t = actions[i].target;
      if (t.kind == ActionTarget::Kind::axis && t.axis == axis.name) {
        sum += t.direction * action_value(i);
      }
    }
    // Opposite actions with directions -1 and 1 cancel to 0. A key and a pad button on the left
    // action give -2, clamped to -1; letting one go still gives -1, so nothing is passed on.
    sum = std::clamp(sum, -1.0f, 1.0f);
    if (sum == axis.held) {
      continue;
    }
    axis.held = sum;
    for (Component* c : world_.find_all<TouchJoystick>()) {
      if (c && c->live()) {
        static_cast<TouchJoystick*>(c)->hold_axis(axis.name, sum);
      }
    }
  }
}

void InputActions::on_down_change(std::size_t index, bool down) {
  const ActionTarget& target = map_->actions()[index].target;
  if (target.kind == ActionTarget::Kind::hold) {
    // Looked up at each change rather than kept, so no object pointer is held between press and
    // release.
    Component* holder = hold_types_[index] ? world_.find(*hold_types_[index]) : nullptr;
    if (!holder || !holder->object().active_in_hierarchy()) {
      return;
    }
    if (auto* events = holder->object().get<PointerEvents>()) {
      down ? events->press() : events->release();
    }
    return;
  }
  if (target.kind == ActionTarget::Kind::press && down) {
    for (const PressStep& step : target.presses) {
      if (run_press(step)) {
        return;
      }
    }
  }
}

// Returns whether the step took, which ends the search in on_down_change. Only the topmost
// matching button is tried: if its click returns false, the next step follows, not a button
// further down.
bool InputActions::run_press(const PressStep& step) {
  switch (step.kind) {
    case PressStep::Kind::leave_ad: {
      AdSurface* ads = world_.system<AdSurface>();
      return ads && ads->back();
    }
    case PressStep::Kind::operation: {
      Button* b = topmost_button(world_, [&](const Button& button) { return calls(button, step); });
      return b && b->click();
    }
    case PressStep::Kind::button_named: {
      Button* b =
          topmost_button(world_, [&](const Button& button) { return named_like(button, step); });
      return b && b->click();
    }
  }
  return false;
}

Vec2 InputActions::screen_size() const {
  const UiSystem* ui = world_.system<UiSystem>();
  return ui ? ui->screen_size() : kFallbackScreen;
}

// The pointer is offered to the ad surface, then to the sticks, then to the UiSystem, and the
// first taker ends the search.
void InputActions::apply_pointer_down(Vec2 point, int pointer) {
  const Vec2 screen = screen_size();
  if (AdSurface* ads = world_.system<AdSurface>();
      ads && ads->pointer_down(point, static_cast<int>(screen.x), static_cast<int>(screen.y))) {
    return;
  }
  auto* ui = world_.system<UiSystem>();
  // A control under the finger (a button, a held control) wins over the stick's area, and
  // a stick that a panel covers takes no press.
  const bool control_here = ui && ui->hit_test(point);
  for (Component* c : world_.find_all<TouchJoystick>()) {
    if (control_here || !c || !c->live() || (ui && ui->covered(c->object(), point))) {
      continue;
    }
    auto* stick = static_cast<TouchJoystick*>(c);
    Rect rect = joystick_rect(*stick, screen);
    float radius = std::min(rect.width(), rect.height()) * 0.5f;
    // A finger lands a little outside the drawn ring and still means the stick.
    if (radius > 1.0f && glm::length(point - rect.center()) <= radius * 1.25f) {
      // Centre and reach are fixed when the finger lands. For a 200 by 200 rect the radius is 100,
      // a finger is caught up to 125 pixels from the centre, and the reach is 55.
      Drag drag{pointer, stick, rect.center(), radius * 0.55f};
      stick->set_stick(TouchJoystick::stick_offset_from_drag(drag.centre, point, drag.reach));
      drags_.push_back(drag);
      return;
    }
  }
  if (ui) {
    ui->pointer_down(point, pointer);
  }
}

// Moves matter only to drags; the UiSystem is not told of them.
void InputActions::apply_pointer_move(Vec2 point, int pointer) {
  for (Drag& d : drags_) {
    if (d.pointer == pointer) {
      if (TouchJoystick* stick = d.stick.get()) {
        stick->set_stick(TouchJoystick::stick_offset_from_drag(d.centre, point, d.reach));
      }
    }
  }
}

// A dragging pointer's up ends here, as its down did, so the UiSystem sees neither.
void InputActions::apply_pointer_up(Vec2 point, int pointer) {
  for (auto it = drags_.begin(); it != drags_.end(); ++it) {
    if (it->pointer == pointer) {
      if (TouchJoystick* stick = it->stick.get()) {
        stick->set_stick(Vec2(0.0f));
      }
      drags_.erase(it);
      return;
    }
  }
  if (auto* ui = world_.system<UiSystem>()) {
    ui->pointer_up(point, pointer);
  }
}

// Clears the inputs and then calls update once. The down flags are left alone on purpose: update
// compares against them to find what has to be released.
void InputActions::apply_release_all() {
  for (Drag& d : drags_) {
    if (TouchJoystick* stick = d.stick.get()) {
      stick->set_stick(Vec2(0.0f));
    }
  }
  drags_.clear();
  keys_.fill(false);
  pad_buttons_.fill(false);
  pad_axes_.fill(0.0f);
  for (ActionState& s : states_) {
    s.command = false;
  }
  update();
}

}  // namespace wb
