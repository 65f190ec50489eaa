#pragma once
// The window's devices as the first input source of each turn. The backend's events
// (engine/platform/sdl) go to the console while it is open, to the window itself (full
// screen: F11 or Alt+Enter), and otherwise to the player's controls through the run's input
// port, so that a recorded run writes them down. The window going to the background (its
// focus lost, minimised) stands the game still until it comes back, except in runs on the
// fixed frame time, which play on as recorded.
//
// Main thread only.

#include "app/console.hpp"
#include "app/driver/driver.hpp"
#include "engine/input/device_events.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/platform/sdl/devices.hpp"
#include "engine/platform/sdl/window.hpp"

namespace app {

class WindowInput final : public InputSource, public wb::DeviceEvents {
 public:
  WindowInput(Driver& driver, wb::sdl::Window& window, wb::sdl::Devices& devices, Console& console);

  // The screen size, then the events since the last turn. False once the window is closed.
  bool feed(Driver& driver) override;

  void closed() override { open_ = false; }
  void away(bool away) override;
  void resized() override { update_screen(); }
  void key(wb::Key key, bool down, bool repeat, bool alt) override;
  void text(std::string_view utf8) override;
  void pointer(wb::PointerPhase phase, wb::Vec2 point, int pointer) override;
  void pad_button(wb::PadButton button, bool down) override;
  void pad_lost() override { input_.release_all(); }
  void pad_axis(wb::PadAxis axis, float value) override;

 private:
  // The UI is laid out for the drawable's size, set before anything routes a pointer or
  // runs a frame, so the frame and the draw agree on the screen.
  void update_screen();
  void console_key(wb::Key key);
  // The game has the controls: neither the console nor the background has them.
  bool playing() const { return !console_.is_open() && !away_; }

  Driver& driver_;
  wb::sdl::Window& window_;
  wb::sdl::Devices& devices_;
  Console& console_;
  wb::InputActions& input_;
  bool open_ = true;
  bool away_ = false;
};

}  // namespace app
