#pragma once
// Event lists: scene-configured lists of (target component, operation, optional integer)
// that something can raise. Buttons, pointer events and the ad controller's events use
// them. In a scene file an entry names a component on an object, an operation of its
// type, and the integer argument where the operation takes one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"

namespace wb {

struct EventTarget {
  ComponentRef<Component> target;
  const OperationInfo* operation = nullptr;
  std::int32_t arg = 0;
};

class EventList {
 public:
  std::vector<EventTarget> entries;

  // Calls every entry in order. Entries whose target no longer exists are skipped. Safe to
  // call from a callback that changes the list: it raises the entries it had when called.
  void raise() const;
  bool empty() const { return entries.empty(); }
};

// Event lists travel as values holding a shared copy.
template <>
struct FieldTraits<EventList> {
  static ValueType type() { return {ValueKind::event_list}; }
  static Value to_value(const EventList& v) { return Value(std::make_shared<const EventList>(v)); }
  static bool from_value(const Value& v, EventList& out) {
    if (auto* p = v.as<std::shared_ptr<const EventList>>()) {
      out = *p ? **p : EventList{};
      return true;
    }
    return false;
  }
};

}  // namespace wb
