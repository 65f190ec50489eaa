/*
 * Translates between the key, gamepad button, axis and direction names used in text and their enum
 * values. Constant tables hold the pairs; the find functions scan them for an exact,
 * case-sensitive name and give nullopt when there is none, while the reverse functions scan for
 * the value and give an empty string. Letters and digits are computed instead of listed. The
 * plural functions join the same tables into readable lists, so a new table entry shows up in
 * lookup and list alike.
 */
#include "engine/input/input_names.hpp"

#include <array>
#include <utility>

namespace wb {

namespace {

// The size is written out and must follow the list: too small does not compile, too large leaves a
// blank entry that an empty name would match.
constexpr std::array<std::pair<std::string_view, Key>, 21> kNamedKeys = {{
    {"Left", Key::left},
    {"Right", Key::right},
    {"Up", Key::up},
    {"Down", Key::down},
    {"Space", Key::space},
    {"Escape", Key::escape},
    {"Return", Key::enter},
    {"Tab", Key::tab},
    {"Backspace", Key::backspace},
    {"LeftShift", Key::left_shift},
    {"RightShift", Key::right_shift},
    {"LeftCtrl", Key::left_ctrl},
    {"RightCtrl", Key::right_ctrl},
    {"LeftAlt", Key::left_alt},
    {"RightAlt", Key::right_alt},
    {"Back", Key::back},
    {"Backquote", Key::backquote},
    {"PageUp", Key::page_up},
    {"PageDown", Key::page_down},
    {"F11", Key::f11},
    {"KeypadEnter", Key::keypad_enter},
}};

constexpr std::array<std::pair<std::string_view, PadButton>, 15> kPadButtons = {{
    {"a", PadButton::a},
    {"b", PadButton::b},
    {"x", PadButton::x},
    {"y", PadButton::y},
    {"back", PadButton::back},
    {"start", PadButton::start},
    {"guide", PadButton::guide},
    {"left_shoulder", PadButton::left_shoulder},
    {"right_shoulder", PadButton::right_shoulder},
    {"left_stick", PadButton::left_stick},
    {"right_stick", PadButton::right_stick},
    {"dpad_up", PadButton::dpad_up},
    {"dpad_down", PadButton::dpad_down},
    {"dpad_left", PadButton::dpad_left},
    {"dpad_right", PadButton::dpad_right},
}};

// The flag marks the negative half of an axis, so up is negative y. InputActions flips the sign
// for it: left_y at -0.8 gives left_stick_up a travel of 0.8.
constexpr std::array<std::pair<std::string_view, PadDirection>, 10> kPadDirections = {{
    {"left_stick_left", {PadAxis::left_x, true}},
    {"left_stick_right", {PadAxis::left_x, false}},
    {"left_stick_up", {PadAxis::left_y, true}},
    {"left_stick_down", {PadAxis::left_y, false}},
    {"right_stick_left", {PadAxis::right_x, true}},
    {"right_stick_right", {PadAxis::right_x, false}},
    {"right_stick_up", {PadAxis::right_y, true}},
    {"right_stick_down", {PadAxis::right_y, false}},
    {"left_trigger", {PadAxis::left_trigger, false}},
    {"right_trigger", {PadAxis::right_trigger, false}},
}};

template <typename Table>
std::string join_names(const Table& table) {
  std::string out;
  for (const auto& [name, value] : table) {
    // The separator goes before each name but the first, giving Left, Right, Up with nothing
    // trailing.
    out += out.empty() ? "" : ", ";
    out += name;
  }
  return out;
}

}  // namespace

// Single characters count only as capitals or digits: A is found, while a falls through to the
// table, which has no one-letter names.
std::optional<Key> find_key(std::string_view name) {
  if (name.size() == 1 &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
    return letter_key(name[0]);
  }
  for (const auto& [n, key] : kNamedKeys) {
    if (n == name) {
      return key;
    }
  }
  return std::nullopt;
}

std::optional<PadButton> find_pad_button(std::string_view name) {
  for (const auto& [n, button] : kPadButtons) {
    if (n == name) {
      return button;
    }
  }
  return std::nullopt;
}

std::optional<PadDirection> find_pad_direction(std::string_view name) {
  for (const auto& [n, direction] : kPadDirections) {
    if (n == name) {
      return direction;
    }
  }
  return std::nullopt;
}

// Relies on the letters, and likewise the digits, being consecutive in Key: Key::a + 2 gives C.
// Other keys come from the table, and one that is not there gives an empty string.
std::string key_name(Key key) {
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(Key::a) && k < static_cast<int>(Key::a) + 26) {
    return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::a))));
  }
  if (k >= static_cast<int>(Key::digit_0) && k <= static_cast<int>(Key::digit_9)) {
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::digit_0))));
  }
  for (const auto& [n, named] : kNamedKeys) {
    if (named == key) {
      return std::string(n);
    }
  }
  return {};
}

std::string pad_button_name(PadButton button) {
  for (const auto& [n, named] : kPadButtons) {
    if (named == button) {
      return std::string(n);
    }
  }
  return {};
}

namespace {
// Indexed by the enum's value, so the names must stand in the order of PadAxis; find_pad_axis
// turns the position straight back into an axis.
constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::count)> kPadAxes = {
    "left_x", "left_y", "right_x", "right_y", "left_trigger", "right_trigger"};
}  // namespace

std::string pad_axis_name(PadAxis axis) {
  const auto i = static_cast<std::size_t>(axis);
  // PadAxis::count and anything above it give an empty string instead of reading past the table.
  return i < kPadAxes.size() ? std::string(kPadAxes[i]) : std::string();
}

std::optional<PadAxis> find_pad_axis(std::string_view name) {
  for (std::size_t i = 0; i < kPadAxes.size(); ++i) {
    if (kPadAxes[i] == name) {
      return static_cast<PadAxis>(i);
    }
  }
  return std::nullopt;
}

// Letters and digits have no table entries, so they are spelled out by hand and must agree with
// what find_key accepts.
std::string key_names() {
  return "A to Z, 0 to 9, " + join_names(kNamedKeys);
}

std::string pad_button_names() {
  return join_names(kPadButtons);
}

std::string pad_direction_names() {
  return join_names(kPadDirections);
}

}  // namespace wb
