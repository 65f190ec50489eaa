#pragma once
// Scene objects: a name, a tag, an active flag, a transform, components and children.
//
// Objects are made and removed through the World, which owns them. Keep an ObjectRef, not
// an Object*, across frames.

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/transform.hpp"

namespace wb {

struct Making;

// Components live in room their world keeps for their type (pool.hpp); this gives it back.
struct ComponentDelete {
  void operator()(Component* component) const noexcept;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDelete>;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  World& world() const { return world_; }
  ObjectId id() const { return id_; }
  ObjectRef ref() const { return ObjectRef(&world_, id_); }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);

  // The object's own flag, and whether it and every ancestor are active.
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Shows or hides the object; components that become live or stop being live get their
  // enable or disable hooks, and wait routines of components that stop being live end.
  void set_active(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Re-parents the object (nullptr makes it a root), keeping its world pose.
  void set_parent(Object* parent);
  // The first direct child with that name, or nullptr.
  Object* find_child(std::string_view name) const;
  // Follows a path of child names separated by '/', e.g. "Canvas/Menu/Play".
  Object* find_path(std::string_view path) const;
  Object& root();
  // "/Canvas/Menu/Play": the names from the root down.
  std::string path() const;

  // Adds a component; on an object already in the world and active, its creation and
  // enable hooks run at once.
  template <typename T>
  T& add() {
    static_assert(std::is_base_of_v<Component, T>, "objects carry components");
    std::uint16_t pool = 0;
    T* made = new (component_room(typeid(T), sizeof(T), alignof(T), pool)) T();
    made->pool_ = pool;
    attach(ComponentPtr(made));
    return *made;
  }
  // A component of a type the registry describes; the type must be one that can be made
  // (TypeInfo::can_make).
  Component& add(const TypeInfo& type);

  // The first component of type T (or derived from it) on this object, or nullptr. Asked
  // many times a frame (the UI's layout, the missions): for a final T, of which nothing
  // derives, the exact type is compared instead of a dynamic_cast, which costs far more
  // on every component that is not a T.
  template <typename T>
  T* get() const {
    for (const auto& c : components_) {
      if constexpr (std::is_final_v<T>) {
        // Named first: typeid of an expression that calls a function reads as a side effect.
        const Component& component = *c;
        if (typeid(component) == typeid(T)) {
          return static_cast<T*>(c.get());
        }
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  // The first T on this object or, failing that, on its descendants in depth-first order.
  template <typename T>
  T* get_in_subtree() const {
    if (T* t = get<T>()) {
      return t;
    }
    for (Object* child : children_) {
      if (T* t = child->get_in_subtree<T>()) {
        return t;
      }
    }
    return nullptr;
  }
  Component* get(const TypeInfo& type) const;
  const std::vector<ComponentPtr>& components() const { return components_; }

  // Removal has been requested and takes effect at the end of the frame.
  bool removal_pending() const { return removal_pending_; }
  // Set when the object survives scene loads (always on a root).
  bool kept_across_loads() const { return kept_across_loads_; }

 private:
  friend class World;
  friend class Transform;
  Object(World& world, ObjectId id, std::string name);
  void attach(ComponentPtr component);
  // Room for a component of this C++ type from the world's pool of that type; `pool` says
  // which pool, for giving it back.
  void* component_room(const std::type_info& type, std::size_t size, std::size_t alignment,
                       std::uint16_t& pool);
  void update_hierarchy_activity();

  // What every frame reads (the handle, the parent, the transform, activity, children)
  // comes first, so that a loop over many objects touches one or two cache lines of each;
  // the names, read by finds and logs, come last.
  World& world_;
  ObjectId id_;
  Object* parent_ = nullptr;
  Transform transform_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool awake_ = false;  // false while a scene or template is still being built
  bool removal_pending_ = false;
  bool kept_across_loads_ = false;
  std::uint32_t tag_slot_ = UINT32_MAX;
  std::vector<Object*> children_;
  std::vector<ComponentPtr> components_;
  std::string name_;
  std::string tag_;
};

template <typename T>
ComponentRef<T>::ComponentRef(T* component)
    : object_(component ? ObjectRef(&component->object()) : ObjectRef()), component_(component) {}

}  // namespace wb
