#pragma once
// Small helpers for scene objects that behaviours hold by reference.

#include "engine/core/handles.hpp"
#include "engine/core/object.hpp"

namespace game {

// Shows or hides the object; an empty or removed reference is left alone.
inline void show(const wb::ObjectRef& ref, bool shown) {
  if (wb::Object* object = ref.get()) {
    object->set_active(shown);
  }
}

}  // namespace game
