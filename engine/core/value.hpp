#pragma once
// Field values as the type registry, the scene files and the runner see them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"

namespace wb {

class TypeInfo;
class EventList;

// Data loaded from a content file that fields can refer to (materials, templates, clips).
// Assets are shared and immutable once loaded.
class Asset {
 public:
  virtual ~Asset() = default;
  // Path under the content folder without extension, e.g. "materials/skin_2".
  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};
using AssetPtr = std::shared_ptr<const Asset>;

// A component reference without its static type.
struct AnyComponentRef {
  ObjectRef object;
  Component* component = nullptr;
  Component* get() const { return object.get() ? component : nullptr; }
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
  using Data =
      std::variant<std::monostate, std::int64_t, double, bool, std::string, Vec3, ObjectRef,
                   AnyComponentRef, AssetPtr, ValueList, std::shared_ptr<const EventList>>;
  Data data;

  Value() = default;
  // Not for Value itself, so that copying a non-const Value stays a copy.
  template <typename T, typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<T>, Value>>>
  Value(T&& v) : data(std::forward<T>(v)) {}  // NOLINT(google-explicit-constructor)

  template <typename T>
  const T* as() const {
    return std::get_if<T>(&data);
  }
};

enum class ValueKind {
  integer,
  real,
  boolean,
  string,
  enumeration,
  vector,
  object,
  component,
  asset,
  list,
  event_list,
};

std::string_view to_string(ValueKind kind);

// What a field holds, in enough detail to parse and check a value for it.
struct ValueType {
  ValueKind kind = ValueKind::integer;
  const TypeInfo* component_type = nullptr;  // kind == component
  std::string_view asset_kind;               // kind == asset: "material", "template", ...
  std::vector<std::string> enum_names;       // kind == enumeration: member names by value
  std::shared_ptr<const ValueType> element;  // kind == list

  // Human-readable, for error messages: "list of Image", "asset (material)".
  std::string describe() const;
};

}  // namespace wb
