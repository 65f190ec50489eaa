#pragma once
// What a platform backend reports of its devices and of the app, in our own names: the SDL
// backend (engine/platform/sdl) and the browser's turn their events into these calls, one
// per event in the order they happened, and the face that owns the window decides where
// each goes (the console, the window itself, the actions through the run's input port).
//
// Positions are in drawable pixels, the pixels the UI is laid out in. The mouse is pointer
// 0; touch fingers are 1 and up, each keeping its number while it touches.
//
// Main thread only: the calls come from inside the backend's pump().

#include <string_view>

#include "engine/core/math.hpp"
#include "engine/input/input_names.hpp"

namespace wb {

enum class PointerPhase { down, move, up };

class DeviceEvents {
 public:
  virtual ~DeviceEvents() = default;
  // The window was closed (or the app asked to end).
  virtual void closed() {}
  // The app went to the background or came back: a phone's app switched away from, a
  // desktop window that lost or regained the focus, minimised or restored.
  virtual void away(bool away) { (void)away; }
  // The drawable changed its size.
  virtual void resized() {}
  // A key went down (`repeat`: the system repeating a key held down) or up; `alt`: an Alt
  // key was held with it. Keys without a name of ours are not reported.
  virtual void key(Key key, bool down, bool repeat, bool alt) {
    (void)key, (void)down, (void)repeat, (void)alt;
  }
  // Text typed (UTF-8), while the backend's text input is on.
  virtual void text(std::string_view utf8) { (void)utf8; }
  virtual void pointer(PointerPhase phase, Vec2 point, int pointer) {
    (void)phase, (void)point, (void)pointer;
  }
  virtual void pad_button(PadButton button, bool down) { (void)button, (void)down; }
  // The gamepad in use went away (its held buttons and sticks are let go by the caller).
  virtual void pad_lost() {}
  // Each axis of the gamepad in use as it stands, once per pump after the events (-1..1).
  virtual void pad_axis(PadAxis axis, float value) { (void)axis, (void)value; }
};

}  // namespace wb
