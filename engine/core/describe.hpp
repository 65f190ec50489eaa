#pragma once
// The compact declaration of a component type, kept next to its class:
//
//   const wb::TypeInfo& Door::static_type() {
//     static const wb::TypeInfo info = wb::describe<Door>("Door")
//         .field("open_seconds", &Door::open_seconds)
//         .field("hinges", &Door::hinges)
//         .op("open", &Door::open)
//         .op("set_lock", &Door::set_lock)
//         .build();
//     return info;
//   }
//
// Field types map to value kinds through FieldTraits: 32-bit integers, float, double,
// bool, std::string, Vec3, ObjectRef, ComponentRef<T>, std::shared_ptr<const A> for an
// Asset type A (which names its kind in `static constexpr std::string_view kAssetKind`),
// and std::vector of any of these. Enumerations use enum_field with their member names.
// Defaults are the values the class's member initialisers give.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace wb {

// Left undefined, so a member of an unsupported type fails to compile. The second parameter is
// where specialisations for whole families of types put their condition.
template <typename T, typename = void>
struct FieldTraits;

// Takes integers only: a real value is refused rather than rounded. As in the other traits, a
// refusal returns false and leaves `out` as it was.
template <>
struct FieldTraits<std::int32_t> {
  static ValueType type() { return {ValueKind::integer}; }
  static Value to_value(std::int32_t v) { return Value(static_cast<std::int64_t>(v)); }
  static bool from_value(const Value& v, std::int32_t& out) {
    if (auto* i = v.as<std::int64_t>()) {
      out = static_cast<std::int32_t>(*i);
      return true;
    }
    return false;
  }
};

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static ValueType type() { return {ValueKind::real}; }
  static Value to_value(F v) { return Value(static_cast<double>(v)); }
  static bool from_value(const Value& v, F& out) {
    if (auto* d = v.as<double>()) {
      // A finite real beyond the field's range is refused: converting it would be
      // undefined. Infinities and not-a-number pass as they are, for the field to judge.
      if (std::isfinite(*d) && std::fabs(*d) > static_cast<double>(std::numeric_limits<F>::max())) {
        return false;
      }
      out = static_cast<F>(*d);
      return true;
    }
    if (auto* i = v.as<std::int64_t>()) {
      out = static_cast<F>(*i);
      return true;
    }
    return false;
  }
};

// Only a real boolean is accepted; the integers 0 and 1 are refused.
template <>
struct FieldTraits<bool> {
  static ValueType type() { return {ValueKind::boolean}; }
  static Value to_value(bool v) { return Value(v); }
  static bool from_value(const Value& v, bool& out) {
    if (auto* b = v.as<bool>()) {
      out = *b;
      return true;
    }
    return false;
  }
};

template <>
struct FieldTraits<std::string> {
  static ValueType type() { return {ValueKind::string}; }
  static Value to_value(const std::string& v) { return Value(v); }
  static bool from_value(const Value& v, std::string& out) {
    if (auto* s = v.as<std::string>()) {
      out = *s;
      return true;
    }
    return false;
  }
};

template <>
struct FieldTraits<Vec3> {
  static ValueType type() { return {ValueKind::vector}; }
  static Value to_value(const Vec3& v) { return Value(v); }
  static bool from_value(const Value& v, Vec3& out) {
    if (auto* p = v.as<Vec3>()) {
      out = *p;
      return true;
    }
    return false;
  }
};

// An empty Value is a valid input here and clears the reference, unlike a value of another kind,
// which is refused.
template <>
struct FieldTraits<ObjectRef> {
  static ValueType type() { return {ValueKind::object}; }
  static Value to_value(const ObjectRef& v) { return Value(v); }
  static bool from_value(const Value& v, ObjectRef& out) {
    if (auto* r = v.as<ObjectRef>()) {
      out = *r;
      return true;
    }
    if (v.as<std::monostate>()) {
      out = ObjectRef();
      return true;
    }
    return false;
  }
};

template <typename T>
struct FieldTraits<ComponentRef<T>> {
  static ValueType type() {
    ValueType t{ValueKind::component};
    t.component_type = &T::static_type();
    return t;
  }
  static Value to_value(const ComponentRef<T>& v) {
    return Value(AnyComponentRef{v.object(), v.get()});
  }
  static bool from_value(const Value& v, ComponentRef<T>& out) {
    if (auto* r = v.as<AnyComponentRef>()) {
      Component* c = r->get();
      T* typed = dynamic_cast<T*>(c);
      if (c && !typed) {
        return false;  // a component of another type
      }
      out = ComponentRef<T>(typed);
      return true;
    }
    if (v.as<std::monostate>()) {
      out = ComponentRef<T>();
      return true;
    }
    return false;
  }
};

template <typename A>
struct FieldTraits<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static ValueType type() {
    ValueType t{ValueKind::asset};
    t.asset_kind = A::kAssetKind;
    return t;
  }
  static Value to_value(const std::shared_ptr<const A>& v) { return Value(AssetPtr(v)); }
  static bool from_value(const Value& v, std::shared_ptr<const A>& out) {
    if (auto* a = v.as<AssetPtr>()) {
      auto typed = std::dynamic_pointer_cast<const A>(*a);
      if (*a && !typed) {
        return false;  // an asset of another kind
      }
      out = std::move(typed);
      return true;
    }
    if (v.as<std::monostate>()) {
      out.reset();
      return true;
    }
    return false;
  }
};

// Works through the traits of the element type, so lists of lists convert as well.
template <typename E>
struct FieldTraits<std::vector<E>> {
  static ValueType type() {
    ValueType t{ValueKind::list};
    t.element = std::make_shared<ValueType>(FieldTraits<E>::type());
    return t;
  }
  static Value to_value(const std::vector<E>& v) {
    ValueList list;
    list.reserve(v.size());
    for (const E& e : v) {
      list.push_back(FieldTraits<E>::to_value(e));
    }
    return Value(std::move(list));
  }
  static bool from_value(const Value& v, std::vector<E>& out) {
    auto* list = v.as<ValueList>();
    if (!list) {
      return false;
    }
    // Elements are converted into a separate list that replaces `out` only when all succeeded; one
    // refused element leaves the old list whole.
    std::vector<E> result(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!FieldTraits<E>::from_value((*list)[i], result[i])) {
        return false;
      }
    }
    out = std::move(result);
    return true;
  }
};

// Finds which hooks T overrides: a hook T (or a class between it and Component) redeclares
// has a member-pointer type of that class rather than of Component.
template <typename T>
constexpr std::uint32_t hooks_of() {
  // Tests four hooks at compile time and sets a bit for each one overridden. ClipAnimation
  // overrides none of the four, so its mask is 0. An override must be accessible from here and not
  // overloaded, or taking its address fails to compile.
  std::uint32_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::on_frame), void (Component::*)()>) {
    hooks |= kHookFrame;
  }
  if constexpr (!std::is_same_v<decltype(&T::on_after_frame), void (Component::*)()>) {
    hooks |= kHookAfterFrame;
  }
  if constexpr (!std::is_same_v<decltype(&T::on_physics_step), void (Component::*)()>) {
    hooks |= kHookPhysicsStep;
  }
  if constexpr (!std::is_same_v<decltype(&T::on_trigger_entry), void (Component::*)(Object&)>) {
    hooks |= kHookTriggerEntry;
  }
  return hooks;
}

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name) : name_(std::move(name)) {}

  template <typename M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldTraits<M>::type();
    f.get = [member](const Component& c) {
      return FieldTraits<M>::to_value(static_cast<const T&>(c).*member);
    };
    f.set = [member](Component& c, const Value& v) {
      M value{};
      if (!FieldTraits<M>::from_value(v, value)) {
        return false;
      }
      static_cast<T&>(c).*member = std::move(value);
      return true;
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // A field with a getter and a setter instead of a member (for engine components whose
  // setters clamp or notify, such as a fill amount).
  template <typename V>
  TypeBuilder& property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    using Plain = std::remove_cvref_t<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldTraits<Plain>::type();
    f.get = [getter](const Component& c) {
      return FieldTraits<Plain>::to_value((static_cast<const T&>(c).*getter)());
    };
    f.set = [setter](Component& c, const Value& v) {
      Plain value{};
      if (!FieldTraits<Plain>::from_value(v, value)) {
        return false;
      }
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // A read-only field computed by a getter (a position worked out from other fields, a
  // cache filled on first use). Scene files may not set it; the runner only reads it.
  template <typename V>
  TypeBuilder& reading(std::string name, V (T::*getter)() const) {
    using Plain = std::remove_cvref_t<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldTraits<Plain>::type();
    f.get = [getter](const Component& c) {
      return FieldTraits<Plain>::to_value((static_cast<const T&>(c).*getter)());
    };
    f.set = [](Component&, const Value&) { return false; };
    f.read_only = true;
    fields_.push_back(std::move(f));
    return *this;
  }

  template <typename E>
  TypeBuilder& enum_field(std::string name, E T::*member, std::vector<std::string> names) {
    static_assert(std::is_enum_v<E>);
    FieldInfo f;
    f.name = std::move(name);
    f.type.kind = ValueKind::enumeration;
    f.type.enum_names = std::move(names);
    f.get = [member](const Component& c) {
      return Value(static_cast<std::int64_t>(static_cast<const T&>(c).*member));
    };
    const auto count = static_cast<std::int64_t>(f.type.enum_names.size());
    f.set = [member, count](Component& c, const Value& v) {
      const auto* i = v.as<std::int64_t>();
      if (!i || *i < 0 || *i >= count) {
        return false;
      }
      static_cast<T&>(c).*member = static_cast<E>(*i);
      return true;
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // The flag tells whether the operation takes an argument. Both overloads produce the same call
  // signature, and this one ignores the integer; ClipAnimation::stop_all is registered this way.
  TypeBuilder& op(std::string name, void (T::*fn)()) {
    operations_.push_back(
        {std::move(name), false, [fn](Component& c, std::int32_t) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(std::int32_t)) {
    operations_.push_back({std::move(name), true, [fn](Component& c, std::int32_t arg) {
                             (static_cast<T&>(c).*fn)(arg);
                           }});
    return *this;
  }

  TypeInfo build() {
    Making making{&typeid(T), sizeof(T), alignof(T), nullptr};
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      making.make = [](void* place) -> Component* { return new (place) T(); };
    }
    return TypeInfo(std::move(name_), making, hooks_of<T>(), std::move(fields_),
                    std::move(operations_));
  }

 private:
  std::string name_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

// Lets the caller name only the class; the builder is returned by value and lives until the end of
// the chained expression.
template <typename T>
TypeBuilder<T> describe(std::string name) {
  return TypeBuilder<T>(std::move(name));
}

}  // namespace wb
