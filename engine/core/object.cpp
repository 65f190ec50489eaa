/*
 * Maintains the object tree and the components on it, and reports changes to the World, which
 * keeps the lookups and runs the lifecycle. Activity flows downwards: a change to the own flag or
 * the parent recomputes active_in_hierarchy_ for the object and then for its subtree. Components
 * are built in room from the world's pools, then attached, and their deleter hands that room back.
 */
#include "engine/core/object.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/world.hpp"

namespace wb {

ObjectRef::ObjectRef(const Object* object) {
  if (object) {
    world_ = &object->world();
    id_ = object->id();
  }
}

Object* ObjectRef::get() const {
  return world_ ? world_->resolve(id_) : nullptr;
}

World& Component::world() const {
  return object_->world();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  // A component has no object until attach, so before that only the flag is stored.
  if (object_) {
    object_->world().refresh_live(*this);
  }
}

bool Component::call_later(std::string_view name, double delay, std::int32_t arg) {
  return world().call_later(*this, name, delay, arg);
}

void Component::cancel_calls(std::string_view name) {
  world().cancel_calls(*this, name);
}

void Component::start_routine(Routine routine, std::string_view name) {
  world().start_routine(*this, std::move(routine), name);
}

Object::Object(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), transform_(*this), name_(std::move(name)) {}

Object::~Object() = default;

void Object::set_tag(std::string tag) {
  if (tag == tag_) {
    return;
  }
  // By the time tag_changed runs, tag_ already holds the new value, so the old one is passed
  // along.
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  world_.tag_changed(*this, old);
}

void Object::set_active(bool active) {
  if (active_self_ == active) {
    return;
  }
  active_self_ = active;
  update_hierarchy_activity();
}

void Object::update_hierarchy_activity() {
  // An object with its own flag set still counts as inactive under an inactive parent. The
  // parent's cached flag suffices because parents are updated before their children.
  bool now = awake_ && !removal_pending_ && active_self_ &&
             (parent_ == nullptr || parent_->active_in_hierarchy_);
  if (now != active_in_hierarchy_) {
    active_in_hierarchy_ = now;
    world_.object_activity_changed(*this);
  }
  // Hooks above may have re-parented or removed children: walk a copy.
  std::vector<ObjectRef> children;
  children.reserve(children_.size());
  for (Object* c : children_) {
    children.push_back(c->ref());
  }
  for (const ObjectRef& ref : children) {
    // A child that was removed or moved elsewhere by a hook is skipped, since it no longer takes
    // its activity from this object.
    if (Object* c = ref.get(); c && c->parent_ == this) {
      c->update_hierarchy_activity();
    }
  }
}

void Object::set_parent(Object* parent) {
  if (parent == parent_) {
    return;
  }
  if (parent && !WB_ASSERT(&parent->world_ == &world_, "a parent lives in the same world")) {
    return;
  }
  // Starts at the new parent itself, so parent == this is caught too. A cycle would make upward
  // walks such as root() and path() endless.
  for (Object* p = parent; p; p = p->parent_) {
    if (!WB_ASSERT(p != this, "an object is parented neither under itself nor its own subtree")) {
      return;
    }
  }
  // The world pose has to be read while the old parent is still linked; it is written back once
  // the new one is in place.
  Vec3 position = transform_.position();
  Quat rotation = transform_.rotation();
  // The marks of what is mirrored in this subtree go with it to its new ancestors.
  const std::uint32_t mirrored = transform_.mirrored_below_;
  // Walks the old chain, so it must run before parent_ changes. An ancestor common to both chains
  // loses the count and regains it, ending unchanged.
  for (Object* p = parent_; p; p = p->parent_) {
    p->transform_.mirrored_below_ -= mirrored;
  }
  for (Object* p = parent; p; p = p->parent_) {
    p->transform_.mirrored_below_ += mirrored;
  }
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    world_.root_removed(*this);
  }
  parent_ = parent;
  transform_.parent_ = parent_ ? &parent_->transform_ : nullptr;
  if (parent_) {
    parent_->children_.push_back(this);
    // Only roots may carry this flag, so gaining a parent clears it.
    kept_across_loads_ = false;
  } else {
    world_.root_added(*this);
  }
  transform_.set_position(position);
  transform_.set_rotation(rotation);
  if (parent_ && parent_->awake_ && !awake_) {
    world_.wake(*this);
  } else {
    update_hierarchy_activity();
  }
}

Object* Object::find_child(std::string_view name) const {
  for (Object* c : children_) {
    if (c->name_ == name) {
      return c;
    }
  }
  return nullptr;
}

Object* Object::find_path(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "/Menu//Play" resolves like "Menu/Play", and an empty path
    // yields this object.
    if (!part.empty()) {
      at = at->find_child(part);
    }
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

Object& Object::root() {
  Object* at = this;
  while (at->parent_) {
    at = at->parent_;
  }
  return *at;
}

// Includes the root's own name, whereas find_path starts with the children of the object it is
// called on.
std::string Object::path() const {
  std::string p = "/" + name_;
  for (const Object* at = parent_; at; at = at->parent_) {
    p = "/" + at->name_ + p;
  }
  return p;
}

Component& Object::add(const TypeInfo& type) {
  const Making& making = type.making();
  std::uint16_t pool = 0;
  Component* made =
      making.make(component_room(*making.cpp_type, making.size, making.alignment, pool));
  // Set before ComponentPtr takes ownership, because the deleter reads pool_ to return the room.
  made->pool_ = pool;
  attach(ComponentPtr(made));
  return *made;
}

void* Object::component_room(const std::type_info& type, std::size_t size, std::size_t alignment,
                             std::uint16_t& pool) {
  return world_.component_room(type, size, alignment, pool);
}

void ComponentDelete::operator()(Component* component) const noexcept {
  // The world and pool number are fetched first, as the component's members are gone once its
  // destructor has run.
  World& world = component->world();
  const std::uint16_t pool = component->pool_;
  component->~Component();
  world.give_back_component_room(component, pool);
}

Component* Object::get(const TypeInfo& type) const {
  for (const auto& c : components_) {
    // Matches the exact described type; unlike the template get, it does not find derived types.
    if (&c->type() == &type) {
      return c.get();
    }
  }
  return nullptr;
}

void Object::attach(ComponentPtr component) {
  Component& c = *component;
  // Comes first because both the deleter and world() reach the world through object_.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_.component_attached(c);
}

}  // namespace wb
