#pragma once
// The devices of the SDL2 backend: its event queue turned into our names (DeviceEvents,
// engine/input/device_events.hpp) — keys, text, the mouse, touch fingers, the gamepad, the
// window's focus and size, the app's background and foreground — and the gamepad in use
// (opened when it is connected, rumbled for a vibration).
//
// Main thread only. Starts SDL's event and game-controller parts for its life.

#include <cstdint>
#include <map>
#include <optional>

#include "engine/input/device_events.hpp"
#include "engine/input/input_names.hpp"

struct _SDL_GameController;

namespace wb::sdl {

// The two sizes of a window that a pointer's position is scaled between: window points,
// the unit of mouse events, and drawable pixels (more of them on a high-density screen).
struct PointerSpace {
  int window_width = 1;
  int window_height = 1;
  int drawable_width = 1;
  int drawable_height = 1;
};

// Our names of SDL's codes: std::nullopt for a code we have no name for.
std::optional<Key> key_of_scancode(int scancode);
std::optional<PadButton> pad_button_of(int game_controller_button);

class Devices {
 public:
  Devices();
  ~Devices();
  Devices(const Devices&) = delete;
  Devices& operator=(const Devices&) = delete;

  // Reports every event queued since the last pump to `sink`, in order, then the axes of
  // the gamepad in use.
  void pump(DeviceEvents& sink, const PointerSpace& space);
  // Typed text arrives (DeviceEvents::text) while this is on.
  void set_text_input(bool on);
  // A short rumble of the gamepad in use, if any.
  void rumble();
  bool has_pad() const { return pad_ != nullptr; }

 private:
  int finger_pointer(std::int64_t finger);

  _SDL_GameController* pad_ = nullptr;
  // Touch fingers get small pointer numbers of their own; the mouse is pointer 0.
  std::map<std::int64_t, int> fingers_;
  int next_finger_ = 1;
};

}  // namespace wb::sdl
