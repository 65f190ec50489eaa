#pragma once
// The action map: the player's controls as named actions, each bound to keys, gamepad
// buttons and gamepad axis directions, and aimed at one target in the world. It is content
// data (content/input/bindings.yaml, read by bindings_file.hpp), immutable once loaded; the
// InputActions system (input_actions.hpp) holds the state of each action and carries it
// to the target.
//
// Targets:
//   - a joystick axis: while the action is held, every live TouchJoystick holds the axis at
//     the sum of its actions' values times their directions (clamped to -1..1);
//   - a hold: the PointerEvents of the object that carries the named behaviour type are
//     pressed when the action goes down and released when it goes up;
//   - a list of presses, tried in order when the action goes down until one takes: click
//     the topmost shown, interactable on-screen button whose click calls an operation
//     (with that integer argument, when one is given); click the topmost shown,
//     interactable button whose object's name holds one of some words; leave the
//     full-screen ad that is up.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/input/input_names.hpp"

namespace wb {

// One way a press can take effect.
struct PressStep {
  enum class Kind {
    operation,     // click the button that calls `name` (with `arg` when set)
    button_named,  // click the button whose object's name holds one of `words`
    leave_ad,      // leave the full-screen ad that is up
  };
  Kind kind = Kind::operation;
  std::string name;
  std::optional<std::int32_t> arg;
  std::vector<std::string> words;  // lower case
};

struct ActionTarget {
  enum class Kind { axis, hold, press };
  Kind kind = Kind::press;
  std::string axis;                // axis: "Horizontal", "Vertical"
  float direction = 1.0f;          // axis: the sign the action's value is added with
  std::string hold_type;           // hold: the behaviour type whose object's PointerEvents are held
  std::vector<PressStep> presses;  // press: tried in order
};

struct Action {
  std::string name;
  std::vector<Key> keys;
  std::vector<PadButton> pad_buttons;
  std::vector<PadDirection> pad_axes;
  ActionTarget target;
};

class ActionMap final : public Asset {
 public:
  explicit ActionMap(std::vector<Action> actions) : actions_(std::move(actions)) {}

  const std::vector<Action>& actions() const { return actions_; }
  // The index of an action by name; nullopt when there is none.
  std::optional<std::size_t> find(std::string_view name) const;

 private:
  std::vector<Action> actions_;
};

}  // namespace wb
