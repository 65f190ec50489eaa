/*
 * Describes value types in words, finds fields, operations and types by name, and raises event
 * lists through the operations found in those descriptions. A TypeInfo owns its fields and
 * operations, while the registry holds only pointers, so a registered type must outlive it.
 * Lookups that fail give nullptr.
 */
#include "engine/core/type_info.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"

namespace wb {

std::string_view to_string(ValueKind kind) {
  switch (kind) {
    case ValueKind::integer:
      return "integer";
    case ValueKind::real:
      return "real";
    case ValueKind::boolean:
      return "boolean";
    case ValueKind::string:
      return "string";
    case ValueKind::enumeration:
      return "enumeration";
    case ValueKind::vector:
      return "vector";
    case ValueKind::object:
      return "object reference";
    case ValueKind::component:
      return "component reference";
    case ValueKind::asset:
      return "asset reference";
    case ValueKind::list:
      return "list";
    case ValueKind::event_list:
      return "event list";
  }
  return "value";
}

// Lists recurse into their element type, so a list of lists of integers reads "list of list of
// integer". Enumeration names "a" and "b" give "one of a, b".
std::string ValueType::describe() const {
  switch (kind) {
    case ValueKind::component:
      return "reference to " + (component_type ? component_type->name() : std::string("component"));
    case ValueKind::asset:
      return "reference to " + std::string(asset_kind) + " asset";
    case ValueKind::list:
      return "list of " + (element ? element->describe() : std::string("values"));
    case ValueKind::enumeration: {
      std::string s = "one of";
      for (std::size_t i = 0; i < enum_names.size(); ++i) {
        s += (i == 0 ? " " : ", ") + enum_names[i];
      }
      return s;
    }
    default:
      return std::string(to_string(kind));
  }
}

TypeInfo::TypeInfo(std::string name, Making making, std::uint32_t hooks,
                   std::vector<FieldInfo> fields, std::vector<OperationInfo> operations)
    : name_(std::move(name)),
      making_(making),
      hooks_(hooks),
      fields_(std::move(fields)),
      operations_(std::move(operations)) {}

const FieldInfo* TypeInfo::find_field(std::string_view name) const {
  // The first match wins, and the pointer returned lives as long as this TypeInfo.
  for (const FieldInfo& f : fields_) {
    if (f.name == name) {
      return &f;
    }
  }
  return nullptr;
}

const OperationInfo* TypeInfo::find_operation(std::string_view name) const {
  for (const OperationInfo& op : operations_) {
    if (op.name == name) {
      return &op;
    }
  }
  return nullptr;
}

void EventList::raise() const {
  // Operations may change this very list while it is raised; iterating a copy keeps the loop
  // valid. Entries added meanwhile wait for the next raise, and removed ones still run in this
  // one.
  const std::vector<EventTarget> snapshot = entries;
  for (const EventTarget& e : snapshot) {
    // Looked up just before its call, so a target that an earlier entry made unavailable is
    // skipped.
    if (Component* c = e.target.get(); c && e.operation) {
      e.operation->call(*c, e.arg);
    }
  }
}

bool TypeRegistry::add(const TypeInfo& type) {
  // emplace keeps an existing entry. Adding the same TypeInfo twice passes the assertion but still
  // returns false.
  auto [it, added] = types_.emplace(type.name(), &type);
  WB_ASSERT(added || it->second == &type, "two types are registered under one name");
  return added;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  // The map is ordered, so types come out sorted by name, whatever order they were added in.
  for (const auto& [name, type] : types_) {
    out.push_back(type);
  }
  return out;
}

}  // namespace wb
