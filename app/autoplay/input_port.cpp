#include "app/autoplay/input_port.hpp"

#include <string>

#include "engine/input/input_actions.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"

namespace app {

void InputPort::write(InputEvent event) {
  if (tape_) {
    event.frame = frame_;
    tape_->events.push_back(std::move(event));
  }
}

bool InputPort::axis(std::string_view name, float value) {
  auto* stick = world_.find<wb::TouchJoystick>();
  if (!stick || !stick->hold_axis(name, value)) {
    return false;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::axis;
  e.name = std::string(name);
  e.x = value;
  write(std::move(e));
  return true;
}

namespace {

InputEvent pointer_event(InputEvent::Kind kind, wb::Vec2 point, int pointer) {
  InputEvent e;
  e.kind = kind;
  e.x = point.x;
  e.y = point.y;
  e.pointer = pointer;
  return e;
}

}  // namespace

void InputPort::pointer_down(wb::Vec2 point, int pointer) {
  if (auto* input = world_.system<wb::InputActions>()) {
    input->pointer_down(point, pointer);
  }
  write(pointer_event(InputEvent::Kind::pointer_down, point, pointer));
}

void InputPort::pointer_move(wb::Vec2 point, int pointer) {
  if (auto* input = world_.system<wb::InputActions>()) {
    input->pointer_move(point, pointer);
  }
  write(pointer_event(InputEvent::Kind::pointer_move, point, pointer));
}

void InputPort::pointer_up(wb::Vec2 point, int pointer) {
  if (auto* input = world_.system<wb::InputActions>()) {
    input->pointer_up(point, pointer);
  }
  write(pointer_event(InputEvent::Kind::pointer_up, point, pointer));
}

bool InputPort::action(std::string_view name, std::string_view how) {
  using Command = wb::InputActions::Command;
  Command what = Command::press;
  if (how == "down") {
    what = Command::down;
  } else if (how == "up") {
    what = Command::up;
  } else if (how != "press") {
    return false;
  }
  auto* input = world_.system<wb::InputActions>();
  if (!input || !input->command(name, what)) {
    return false;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::action;
  e.name = std::string(name);
  e.how = std::string(how);
  write(std::move(e));
  return true;
}

void InputPort::write_device(InputEvent::Kind kind, std::string name, std::string how,
                             float value) {
  if (name.empty()) {
    return;
  }
  InputEvent e;
  e.kind = kind;
  e.name = std::move(name);
  e.how = std::move(how);
  e.x = value;
  write(std::move(e));
}

void InputPort::key(wb::Key key, bool down) {
  if (auto* input = world_.system<wb::InputActions>()) {
    input->key(key, down);
  }
  write_device(InputEvent::Kind::key, wb::key_name(key), down ? "down" : "up");
}

void InputPort::pad_button(wb::PadButton button, bool down) {
  if (auto* input = world_.system<wb::InputActions>()) {
    input->pad_button(button, down);
  }
  write_device(InputEvent::Kind::pad, wb::pad_button_name(button), down ? "down" : "up");
}

void InputPort::pad_axis(wb::PadAxis axis, float value) {
  if (auto* input = world_.system<wb::InputActions>()) {
    input->pad_axis(axis, value);
  }
  // The actions take an axis's value only when it changes: a report of the same value
  // again is nothing to replay, and at six axes a frame it would fill a tape's bound of
  // events within the hour.
  if (axis >= wb::PadAxis::count) {
    return;
  }
  std::optional<float>& written = pad_axes_[static_cast<std::size_t>(axis)];
  if (written == value) {
    return;
  }
  written = value;
  write_device(InputEvent::Kind::stick, wb::pad_axis_name(axis), "", value);
}

bool InputPort::apply(const InputEvent& e) {
  const wb::Vec2 point(e.x, e.y);
  switch (e.kind) {
    case InputEvent::Kind::axis:
      return axis(e.name, e.x);
    case InputEvent::Kind::pointer_down:
      pointer_down(point, e.pointer);
      return true;
    case InputEvent::Kind::pointer_move:
      pointer_move(point, e.pointer);
      return true;
    case InputEvent::Kind::pointer_up:
      pointer_up(point, e.pointer);
      return true;
    case InputEvent::Kind::action:
      return action(e.name, e.how);
    case InputEvent::Kind::key:
      if (std::optional<wb::Key> k = wb::find_key(e.name)) {
        key(*k, e.how == "down");
        return true;
      }
      return false;
    case InputEvent::Kind::pad:
      if (std::optional<wb::PadButton> b = wb::find_pad_button(e.name)) {
        pad_button(*b, e.how == "down");
        return true;
      }
      return false;
    case InputEvent::Kind::stick:
      if (std::optional<wb::PadAxis> a = wb::find_pad_axis(e.name)) {
        pad_axis(*a, e.x);
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace app
