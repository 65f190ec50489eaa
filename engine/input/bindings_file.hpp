#pragma once
// The binding file: content/input/bindings.yaml, the asset "input/bindings" of kind
// "bindings". `wildbite check` reads it with every other content file and reports each
// fault as file:line:column.
//
//   actions:
//     - name: steer_left          # unique; the runner's `action steer_left down` presses it
//       keys: [Left, A]           # input_names.hpp lists the names
//       pad: [dpad_left, left_stick_left]   # gamepad buttons and axis directions
//       axis: Horizontal          # target: a joystick axis ...
//       direction: -1             # ... the value is added with this sign (default 1)
//     - name: boost
//       keys: [LeftShift, RightShift]
//       hold: boost_pad           # target: the PointerEvents of that behaviour's object
//     - name: back
//       keys: [Escape]
//       press:                    # target: the first of these that takes
//         - leave_ad
//         - operation: show_panel # the button that calls show_panel(3)
//           arg: 3
//         - button_named: [back, close]
//
// An action has exactly one of `axis`, `hold` and `press`. The names it uses must be alive:
// `axis` one of the touch joystick's axes, `hold` a registered behaviour type, a press's
// `operation` an operation of some registered type (one that takes an integer when the press
// gives an `arg`). Which buttons of a scene call the operation is the scene's affair: a
// press that no shown button takes does nothing.

#include <memory>

#include "engine/core/type_info.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/errors.hpp"
#include "engine/input/action_map.hpp"

namespace wb {

// Reads a binding file's root, looking its type and operation names up in `types`; nullptr
// when it has errors (all reported).
std::shared_ptr<const ActionMap> read_action_map(const YamlNode& root, ErrorSink& errors,
                                                 const TypeRegistry& types);

// Adds the asset kind "bindings" (folder "input"), whose files name the types and operations
// of `types` (copied: it need not outlive the kinds), and requires the game's binding file.
void register_input_assets(AssetKinds& kinds, const TypeRegistry& types);

// The content path of the game's binding file.
inline constexpr std::string_view kBindingsAsset = "input/bindings";

}  // namespace wb
