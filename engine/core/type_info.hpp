#pragma once
// Runtime descriptions of component and behaviour types: their name, fields and
// operations. Scene files, buttons, event lists, delayed calls and the runner all reach
// fields and operations by name through these.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/value.hpp"

namespace wb {

class Component;

// Which hooks a type overrides, so the frame loop only visits components that need it.
enum HookBits : std::uint32_t {
  kHookFrame = 1u << 0,
  kHookAfterFrame = 1u << 1,
  kHookPhysicsStep = 1u << 2,
  kHookTriggerEntry = 1u << 3,
};

struct FieldInfo {
  std::string name;
  ValueType type;
  std::function<Value(const Component&)> get;
  // Stores a value of `type`. False, leaving the field as it was, for a value of another
  // shape: another kind, an asset of another kind, a component of another type, an
  // enumeration outside its names, a list with such an element; a read-only field's set
  // always answers false.
  std::function<bool(Component&, const Value&)> set;
  // Computed from the component's state: scenes and scripts read it but cannot set it.
  bool read_only = false;
};

struct OperationInfo {
  std::string name;
  bool takes_int = false;  // the one optional argument is a 32-bit integer
  std::function<void(Component&, std::int32_t)> call;
};

// How a component of a type is made in room the world gives it (a pool of that type's
// components, pool.hpp). A type that cannot be made (abstract, or without a default
// constructor) has no `make`.
struct Making {
  const std::type_info* cpp_type = nullptr;  // the C++ type: one pool per C++ type
  std::size_t size = 0;
  std::size_t alignment = 0;
  Component* (*make)(void* place) = nullptr;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, Making making, std::uint32_t hooks, std::vector<FieldInfo> fields,
           std::vector<OperationInfo> operations);

  const std::string& name() const { return name_; }
  std::uint32_t hooks() const { return hooks_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<OperationInfo>& operations() const { return operations_; }

  // nullptr when the type has no field / operation of that name.
  const FieldInfo* find_field(std::string_view name) const;
  const OperationInfo* find_operation(std::string_view name) const;

  bool can_make() const { return making_.make != nullptr; }
  const Making& making() const { return making_; }

 private:
  std::string name_;
  Making making_;
  std::uint32_t hooks_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

// Name → type for every type a program knows. Each module offers a
// `register_..._types(TypeRegistry&)` function that adds its types.
class TypeRegistry {
 public:
  // Adds a type; a second type with the same name replaces nothing and returns false.
  bool add(const TypeInfo& type);
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace wb
