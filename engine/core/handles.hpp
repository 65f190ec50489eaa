#pragma once
// Weak handles to scene objects and their components.
//
// A handle carries a slot index and a generation; once the object is removed the slot's
// generation moves on and every handle to it answers "no longer exists" (get() returns
// nullptr). Handles are cheap to copy and safe to keep across frames; raw pointers are not.

#include <cstdint>

namespace wb {

class World;
class Object;
class Component;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object

  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(World* world, ObjectId id) : world_(world), id_(id) {}
  ObjectRef(const Object* object);  // NOLINT(google-explicit-constructor): a handle to it

  // The object, or nullptr when it no longer exists (or the handle is empty).
  Object* get() const;
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle never named anything.
  bool empty() const { return id_.generation == 0; }
  ObjectId id() const { return id_; }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

// A component lives exactly as long as its object, so the object's handle guards it.
template <typename T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component);  // NOLINT(google-explicit-constructor)

  T* get() const { return object_.get() ? component_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return object_.empty(); }
  ObjectRef object() const { return object_; }

 private:
  ObjectRef object_;
  T* component_ = nullptr;
};

}  // namespace wb
