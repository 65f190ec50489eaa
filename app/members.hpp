#pragma once
// Following member paths through a live world: fields of components by the type registry,
// references to objects and components, list positions, and the members that objects and
// components themselves expose.
//
//   object:    active (in the hierarchy; writing sets the object's own flag), active_self
//              (the object's own flag), position (world, "x y z"), rotation (world, Euler
//              degrees), name, tag, and any component type name (the first component of
//              that type on the object)
//   component: its registry fields, enabled, any component type name on the same object,
//              and the object members above (meaning its object's)
//   clip animation, read-only, each a list by layer: clip (the clip the layer fades in or
//              plays, "none"), time, weight, wrap (of that clip)
//   UI rectangle, read-only: screen_rect ("X Y W H", the rectangle's top-left corner and
//              size in screen pixels of the UiSystem's screen size)
//   reference: the next name is a member of the referenced object or component
//   list:      [N] is the element at position N (counted from 0)
//
// A MemberPlace holds raw pointers into the world and is meant for the one command that made it:
// run no frame between resolving a place and using it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_parser.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/value.hpp"
#include "engine/core/world.hpp"

namespace app {

// Where a member path leads.
struct MemberPlace {
  enum class Kind { object, component, value };
  Kind kind = Kind::value;
  wb::Object* object = nullptr;        // kind object
  wb::Component* component = nullptr;  // kind component
  wb::Value value;                     // kind value
  wb::ValueType type;                  // kind value
  // Writes a new value back where it was read from; false when the place refused it (a
  // value of another shape, an asset of another kind) or has gone. Empty when read-only.
  std::function<bool(const wb::Value&)> write;
};

// Follows `steps` from a component. False with `reason` when a step names nothing, a
// reference is empty or no longer exists, or a position is outside its list.
bool follow(const wb::TypeRegistry& types, wb::Component& start,
            const std::vector<MemberStep>& steps, MemberPlace& out, std::string& reason);

// How a place prints: integers in decimal, reals with up to six significant digits,
// true/false, strings as they are, enumerations by member name, vectors as "x y z",
// references as the object's path ("none" for an empty or removed one), assets by their
// path, lists as "[a, b, c]".
std::string format_value(const wb::Value& value, const wb::ValueType& type);
std::string format_place(const MemberPlace& place);

// Finds an asset by its content path ("materials/skin_2"); nullptr when there is none.
using AssetLookup = std::function<wb::AssetPtr(std::string_view path)>;

// Makes a value of `type` from the script words after a `set` (the words of a string are
// joined by single spaces). Object references take a target (/Path, tag:Tag, type:Type) or
// "none"; component references take "/Path#Type", a target whose object has a component of
// the field's type, or "none"; asset references take a content path (through `assets`) or
// "none".
bool parse_script_value(const std::vector<std::string>& words, const wb::ValueType& type,
                        wb::World& world, const wb::TypeRegistry& types, const AssetLookup& assets,
                        wb::Value& out, std::string& reason);

// The object a target names, or nullptr with `reason`. For a type: target `component` is
// set to the instance found.
wb::Object* resolve_target(const Target& target, wb::World& world, const wb::TypeRegistry& types,
                           std::string& reason, wb::Component** component = nullptr);

}  // namespace app
