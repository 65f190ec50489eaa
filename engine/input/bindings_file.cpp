/*
 * Builds an ActionMap from the YAML of a binding file, checking names against the input names, the
 * joystick axes and the registered behaviour types. read_action_map walks the list, read_action
 * fills one Action from its keys, and read_target and read_press_step settle what the action does.
 * Problems go to the shared ErrorSink and reading continues where it can, so one load shows many
 * mistakes. Error counts taken before a stretch of work and compared after it decide whether its
 * result is kept.
 */
#include "engine/input/bindings_file.hpp"

#include <algorithm>
#include <cctype>

#include "engine/data/yaml_read.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"

namespace wb {

namespace {

// A list of names, or one name on its own.
template <typename Each>
bool read_names(const YamlNode& node, ErrorSink& errors, std::string_view what, Each each) {
  // A scalar stands for a list of one: `keys: X` and `keys: [X]` give the same result.
  if (node.is_scalar()) {
    return each(node);
  }
  if (!node.is_list()) {
    expected(errors, node, what);
    return false;
  }
  bool ok = true;
  for (const YamlNode item : node.items()) {
    if (!item.is_scalar()) {
      expected(errors, item, what);
      ok = false;
      continue;
    }
    // each(item) stands first so that it runs even after an earlier item failed; swapped, && would
    // skip it and its errors would go unreported.
    ok = each(item) && ok;
  }
  return ok;
}

// Names found before or after a bad one are still added to the action; read_action drops the whole
// action once an error was counted.
bool read_keys(const YamlNode& node, ErrorSink& errors, Action& action) {
  return read_names(node, errors, "a list of key names", [&](const YamlNode& item) {
    std::optional<Key> key = find_key(item.text());
    if (!key) {
      expected(errors, item, "a key name (" + key_names() + ")");
      return false;
    }
    action.keys.push_back(*key);
    return true;
  });
}

bool read_pad(const YamlNode& node, ErrorSink& errors, Action& action) {
  return read_names(node, errors, "a list of gamepad names", [&](const YamlNode& item) {
    // Buttons are tried before axis directions, so a name known to both would count as a button.
    if (std::optional<PadButton> button = find_pad_button(item.text())) {
      action.pad_buttons.push_back(*button);
      return true;
    }
    if (std::optional<PadDirection> direction = find_pad_direction(item.text())) {
      action.pad_axes.push_back(*direction);
      return true;
    }
    expected(errors, item,
             "a gamepad button (" + pad_button_names() + ") or axis direction (" +
                 pad_direction_names() + ")");
    return false;
  });
}

std::optional<std::string> read_name(const YamlNode& node, ErrorSink& errors,
                                     std::string_view what) {
  if (!node.is_scalar() || node.text().empty()) {
    expected(errors, node, what);
    return std::nullopt;
  }
  return std::string(node.text());
}

// The operation a press names, on any registered type: one that takes an integer when the
// press gives an `arg` (a button's argument is compared with it), any one otherwise.
bool operation_exists(const TypeRegistry& types, const std::string& name, bool with_arg) {
  for (const TypeInfo* type : types.all()) {
    const OperationInfo* op = type->find_operation(name);
    // An operation without an integer does not end the search when an arg is given: another type
    // may have one of the same name that takes it.
    if (op && (op->takes_int || !with_arg)) {
      return true;
    }
  }
  return false;
}

std::string joystick_axes() {
  std::string out;
  for (std::string_view name : TouchJoystick::kAxisNames) {
    out += (out.empty() ? "" : ", ") + std::string(name);
  }
  return out;
}

std::optional<PressStep> read_press_step(const YamlNode& node, ErrorSink& errors,
                                         const TypeRegistry& types) {
  constexpr std::string_view kWhat =
      "a press (leave_ad, {operation: NAME, arg: INTEGER} or {button_named: [WORDS]})";
  if (node.is_scalar()) {
    if (node.text() == "leave_ad") {
      return PressStep{PressStep::Kind::leave_ad, {}, {}, {}};
    }
    expected(errors, node, kWhat);
    return std::nullopt;
  }
  if (!node.is_map()) {
    expected(errors, node, kWhat);
    return std::nullopt;
  }
  MapReader map(node, errors, {"operation", "arg", "button_named"}, "a press");
  const YamlNode* operation = map.get("operation");
  const YamlNode* arg = map.get("arg");
  const YamlNode* named = map.get("button_named");
  // True when both are present or both are absent, since each negation gives a bool: an empty
  // mapping compares true with true, and one with both keys false with false.
  if (!operation == !named) {
    expected(errors, node, "a press with either operation or button_named");
    return std::nullopt;
  }
  PressStep step;
  if (operation) {
    std::optional<std::string> name = read_name(*operation, errors, "an operation name");
    if (!name) {
      return std::nullopt;
    }
    step.name = *name;
    if (arg) {
      // The default limits of read_integer are those of int32, which keeps the cast below
      // lossless.
      std::optional<std::int64_t> value = read_integer(*arg, errors);
      if (!value) {
        return std::nullopt;
      }
      step.arg = static_cast<std::int32_t>(*value);
    }
    // Checked after the arg is read, because its presence narrows which operations qualify.
    if (!operation_exists(types, step.name, arg != nullptr)) {
      expected(errors, *operation,
               arg ? "an operation that takes an integer argument" : "an operation of a behaviour");
      return std::nullopt;
    }
    return step;
  }
  if (arg) {
    expected(errors, *arg, "arg only beside operation");
    return std::nullopt;
  }
  step.kind = PressStep::Kind::button_named;
  bool ok = read_names(*named, errors, "a list of words", [&](const YamlNode& item) {
    std::string word(item.text());
    if (word.empty()) {
      expected(errors, item, "a word");
      return false;
    }
    // PressStep keeps its words in lower case. The lambda takes unsigned char because std::tolower
    // is undefined for negative values other than EOF.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    step.words.push_back(std::move(word));
    return true;
  });
  // An empty list passes read_names without a single call, so it needs its own message here; a
  // failed read has already been reported.
  if (!ok || step.words.empty()) {
    if (ok) {
      expected(errors, *named, "at least one word");
    }
    return std::nullopt;
  }
  return step;
}

bool read_target(const MapReader& map, const YamlNode& node, ErrorSink& errors,
                 const TypeRegistry& types, ActionTarget& target) {
  const YamlNode* axis = map.get("axis");
  const YamlNode* hold = map.get("hold");
  const YamlNode* press = map.get("press");
  const YamlNode* direction = map.get("direction");
  // Counts the targets present: axis with press gives 2 and no target gives 0, and both are
  // refused.
  if ((axis ? 1 : 0) + (hold ? 1 : 0) + (press ? 1 : 0) != 1) {
    expected(errors, node, "an action with exactly one target (axis, hold or press)");
    return false;
  }
  if (direction && !axis) {
    expected(errors, *direction, "direction only beside axis");
    return false;
  }
  if (axis) {
    std::optional<std::string> name = read_name(*axis, errors, "a joystick axis name");
    if (!name) {
      return false;
    }
    const auto& axes = TouchJoystick::kAxisNames;
    if (std::find(axes.begin(), axes.end(), *name) == axes.end()) {
      expected(errors, *axis, "a joystick axis (" + joystick_axes() + ")");
      return false;
    }
    target.kind = ActionTarget::Kind::axis;
    target.axis = *name;
    // Without a direction the target keeps its default of 1, so the action's value is added
    // unchanged.
    if (direction) {
      std::optional<double> value = read_real(*direction, errors);
      if (!value) {
        return false;
      }
      // Both ends are allowed, and so are fractions: 0.5 passes, 1.5 does not.
      if (*value < -1.0 || *value > 1.0) {
        expected(errors, *direction, "a direction from -1 to 1");
        return false;
      }
      target.direction = static_cast<float>(*value);
    }
    return true;
  }
  if (hold) {
    std::optional<std::string> name = read_name(*hold, errors, "a behaviour type name");
    if (!name) {
      return false;
    }
    if (!types.find(*name)) {
      expected(errors, *hold, "a behaviour type");
      return false;
    }
    target.kind = ActionTarget::Kind::hold;
    target.hold_type = *name;
    return true;
  }
  target.kind = ActionTarget::Kind::press;
  // `press` cannot be null here: exactly one target is present, and axis and hold have returned
  // above.
  if (!press->is_list() || press->size() == 0) {
    expected(errors, *press, "a list of presses");
    return false;
  }
  bool ok = true;
  for (const YamlNode item : press->items()) {
    std::optional<PressStep> step = read_press_step(item, errors, types);
    if (step) {
      target.presses.push_back(std::move(*step));
    }
    // Moving the step's content out leaves the optional engaged, so has_value() still tells
    // whether the read succeeded.
    ok = ok && step.has_value();
  }
  return ok;
}

std::optional<Action> read_action(const YamlNode& node, ErrorSink& errors,
                                  const TypeRegistry& types) {
  MapReader map(node, errors, {"name", "keys", "pad", "axis", "direction", "hold", "press"},
                "an action");
  if (!map.valid()) {
    return std::nullopt;
  }
  // Taken after the MapReader has reported its keys, so an unknown key does not drop the action
  // here; the count in read_action_map catches it.
  const std::size_t before = errors.count();
  Action action;
  if (const YamlNode* name = map.get("name")) {
    if (std::optional<std::string> n = read_name(*name, errors, "an action name")) {
      action.name = *n;
    }
  } else {
    // A missing name does not stop the reading, so mistakes in the keys, pad and target show up in
    // the same run.
    expected(errors, node, "an action with a name");
  }
  if (const YamlNode* keys = map.get("keys")) {
    read_keys(*keys, errors, action);
  }
  if (const YamlNode* pad = map.get("pad")) {
    read_pad(*pad, errors, action);
  }
  // The result can be ignored because a false return comes with a reported error, which the count
  // below picks up. Keys and pad may both be absent, but a target is required.
  read_target(map, node, errors, types, action.target);
  if (errors.count() != before) {
    return std::nullopt;
  }
  return action;
}

}  // namespace

std::shared_ptr<const ActionMap> read_action_map(const YamlNode& root, ErrorSink& errors,
                                                 const TypeRegistry& types) {
  MapReader map(root, errors, {"actions"}, "a binding file");
  if (!map.valid()) {
    return nullptr;
  }
  const YamlNode* list = map.get("actions");
  if (!list || !list->is_list()) {
    // With no 'actions' key there is no node to point at, so the error is placed at the root.
    expected(errors, list ? *list : root, "a list of actions under 'actions'");
    return nullptr;
  }
  // One error in any item makes the whole map null, so no map with some of its actions left out is
  // handed on. An empty list reports nothing and gives an empty map.
  const std::size_t before = errors.count();
  std::vector<Action> actions;
  for (const YamlNode item : list->items()) {
    std::optional<Action> action = read_action(item, errors, types);
    if (!action) {
      continue;
    }
    // Compares only with actions already accepted: if the first of two actions with one name was
    // refused, the second is not called a repeat.
    bool taken = std::any_of(actions.begin(), actions.end(),
                             [&](const Action& a) { return a.name == action->name; });
    if (taken) {
      errors.error(item.get("name").mark(),
                   "expected each action name once, found '" + action->name + "' again");
      continue;
    }
    actions.push_back(std::move(*action));
  }
  if (errors.count() != before) {
    return nullptr;
  }
  return std::make_shared<const ActionMap>(std::move(actions));
}

void register_input_assets(AssetKinds& kinds, const TypeRegistry& types) {
  // The reader keeps shared ownership of a copy of the registry, so the caller's object need not
  // outlive it. The copy is made at this call, so register the behaviour types first.
  auto known = std::make_shared<const TypeRegistry>(types);
  kinds.add("bindings", "input",
            [known](const YamlNode& root, const std::string&, ErrorSink& errors) -> AssetPtr {
              return read_action_map(root, errors, *known);
            });
  kinds.require(std::string(kBindingsAsset));
}

}  // namespace wb
