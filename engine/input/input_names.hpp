#pragma once
// The keys, gamepad buttons and gamepad axis directions a binding file may name, by our own
// names. A platform backend turns its device codes into these (engine/platform/sdl);
// nothing here knows a platform.
//
// Keys: "A" to "Z", "0" to "9", "Left", "Right", "Up", "Down", "Space", "Escape", "Return",
// "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",
// "RightAlt", "Back" (a phone's back key), "Backquote", "PageUp", "PageDown", "F11",
// "KeypadEnter" (the last five are the window's own: the console and full screen).
// Gamepad buttons: "a", "b", "x", "y", "back", "start", "guide", "left_shoulder",
// "right_shoulder", "left_stick", "right_stick", "dpad_up", "dpad_down", "dpad_left",
// "dpad_right".
// Gamepad axis directions, each 0..1: "left_stick_left", "left_stick_right",
// "left_stick_up", "left_stick_down", the same four of "right_stick_", "left_trigger",
// "right_trigger".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wb {

enum class Key : std::uint8_t {
  // Letters and digits run in order from these.
  a,
  z = a + 25,
  digit_0,
  digit_9 = digit_0 + 9,
  left,
  right,
  up,
  down,
  space,
  escape,
  enter,
  tab,
  backspace,
  left_shift,
  right_shift,
  left_ctrl,
  right_ctrl,
  left_alt,
  right_alt,
  back,
  backquote,
  page_up,
  page_down,
  f11,
  keypad_enter,
  count
};

enum class PadButton : std::uint8_t {
  a,
  b,
  x,
  y,
  back,
  start,
  guide,
  left_shoulder,
  right_shoulder,
  left_stick,
  right_stick,
  dpad_up,
  dpad_down,
  dpad_left,
  dpad_right,
  count
};

// A gamepad axis as the device reports it, -1..1 (sticks: right and down are positive;
// triggers: 0 released .. 1 pulled).
enum class PadAxis : std::uint8_t {
  left_x,
  left_y,
  right_x,
  right_y,
  left_trigger,
  right_trigger,
  count
};

// One direction of a gamepad axis, which a binding names: its value is the axis's travel
// that way, 0..1.
struct PadDirection {
  PadAxis axis = PadAxis::left_x;
  bool negative = false;  // the left or up half of a stick axis
  friend bool operator==(const PadDirection&, const PadDirection&) = default;
};

// The key of a letter 'A' to 'Z' or a digit '0' to '9'.
constexpr Key letter_key(char c) {
  return c >= '0' && c <= '9' ? static_cast<Key>(static_cast<int>(Key::digit_0) + (c - '0'))
                              : static_cast<Key>(static_cast<int>(Key::a) + (c - 'A'));
}

std::optional<Key> find_key(std::string_view name);
std::optional<PadButton> find_pad_button(std::string_view name);
std::optional<PadDirection> find_pad_direction(std::string_view name);

// The names find_key and find_pad_button take, for writing inputs down (an input tape);
// empty for Key::count and PadButton::count. The gamepad axis names are "left_x", "left_y",
// "right_x", "right_y", "left_trigger" and "right_trigger".
std::string key_name(Key key);
std::string pad_button_name(PadButton button);
std::string pad_axis_name(PadAxis axis);
std::optional<PadAxis> find_pad_axis(std::string_view name);

// Every name of a kind, comma separated, for error messages.
std::string key_names();
std::string pad_button_names();
std::string pad_direction_names();

}  // namespace wb
