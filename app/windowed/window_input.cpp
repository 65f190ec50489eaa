/*
 * Routes window, keyboard, pointer and gamepad events to the console, the window or the game. Each
 * feed sets the screen size and then pumps the devices, which call back into the handlers here.
 * The handlers choose by the console's state and away_. Key and pad button releases reach the
 * input port whatever that state is, while presses can be held back.
 */
#include "app/windowed/window_input.hpp"

namespace app {

// The world must already hold its InputActions system: the pointer is dereferenced here and the
// reference kept.
WindowInput::WindowInput(Driver& driver, wb::sdl::Window& window, wb::sdl::Devices& devices,
                         Console& console)
    : driver_(driver),
      window_(window),
      devices_(devices),
      console_(console),
      input_(*driver.world().system<wb::InputActions>()) {
  update_screen();
}

bool WindowInput::feed(Driver& driver) {
  (void)driver;
  update_screen();
  // The handlers run inside this call, so a close event has already cleared open_ when it is
  // returned below.
  devices_.pump(*this, window_.pointer_space());
  return open_;
}

void WindowInput::update_screen() {
  int width = 0, height = 0;
  window_.drawable_size(width, height);
  driver_.set_screen(width, height);
}

void WindowInput::away(bool away) {
  // A repeated notice changes nothing, so the clock restarts once per return. With a fixed clock
  // away_ never becomes true.
  if (away == away_ || (away && driver_.clock().is_fixed())) {
    return;
  }
  away_ = away;
  if (!away) {
    driver_.clock().restart();  // the time spent away is not a frame of the game
  }
  input_.background(away);
}

void WindowInput::key(wb::Key key, bool down, bool repeat, bool alt) {
  InputPort& port = driver_.input();
  // Releases come before the routing: a key pressed in play and let go with the console open would
  // otherwise stay down.
  if (!down) {
    port.key(key, false);
    return;
  }
  // The window's own keys first: the console, full screen.
  if (key == wb::Key::backquote) {
    // A held key would flip the console at each repeat; the repeats are still swallowed, so they
    // reach neither console nor game.
    if (!repeat) {
      console_.toggle();
      if (console_.is_open()) {
        input_.release_all();
      }
      devices_.set_text_input(console_.is_open());
    }
    return;
  }
  if (key == wb::Key::f11 || (key == wb::Key::enter && alt)) {
    if (!repeat) {
      window_.toggle_fullscreen();
    }
    return;
  }
  // Repeats are let through here, so holding backspace goes on deleting.
  if (console_.is_open()) {
    console_key(key);
    return;
  }
  if (!repeat && !away_) {
    port.key(key, true);
  }
}

void WindowInput::console_key(wb::Key key) {
  switch (key) {
    case wb::Key::enter:
    case wb::Key::keypad_enter:
      console_.submit();
      break;
    case wb::Key::backspace:
      console_.backspace();
      break;
    case wb::Key::up:
      console_.history_up();
      break;
    case wb::Key::down:
      console_.history_down();
      break;
    case wb::Key::page_up:
      console_.page_up();
      break;
    case wb::Key::page_down:
      console_.page_down();
      break;
    case wb::Key::escape:
      console_.close();
      // Escape closes the console without the toggle above, so text input has to be switched off
      // here too.
      devices_.set_text_input(false);
      break;
    default:
      break;
  }
}

void WindowInput::text(std::string_view utf8) {
  if (console_.is_open()) {
    console_.type(utf8);
  }
}

void WindowInput::pointer(wb::PointerPhase phase, wb::Vec2 point, int pointer) {
  InputPort& port = driver_.input();
  switch (phase) {
    case wb::PointerPhase::down:
      port.pointer_down(point, pointer);
      break;
    case wb::PointerPhase::move:
      port.pointer_move(point, pointer);
      break;
    case wb::PointerPhase::up:
      port.pointer_up(point, pointer);
      break;
  }
}

void WindowInput::pad_button(wb::PadButton button, bool down) {
  if (!down || playing()) {
    driver_.input().pad_button(button, down);
  }
}

void WindowInput::pad_axis(wb::PadAxis axis, float value) {
  if (playing()) {
    driver_.input().pad_axis(axis, value);
  }
}

}  // namespace app
