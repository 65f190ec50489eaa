/*
 * Searches the world's root objects for a live component by type name and calls an operation on it
 * through its type information, so no header of that component is needed.
 */
#include "game/menu/ad_request.hpp"

#include <string_view>

#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace {

// Goes depth first, an object's own components before its children; an inactive object ends the
// search of its whole subtree.
wb::Component* find_live_by_type_name(const wb::Object& object, std::string_view type_name) {
  if (!object.active_in_hierarchy()) {
    return nullptr;
  }
  for (const auto& component : object.components()) {
    if (component->live() && component->type().name() == type_name) {
      return component.get();
    }
  }
  for (const wb::Object* child : object.children()) {
    if (wb::Component* found = find_live_by_type_name(*child, type_name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

bool request_rewarded_video(wb::World& world) {
  // A button press, not a per-frame step: walking the scene once here is cheap.
  for (const wb::Object* root : world.roots()) {
    wb::Component* controller = find_live_by_type_name(*root, kAdControllerType);
    if (!controller) {
      continue;
    }
    const wb::OperationInfo* show = controller->type().find_operation(kShowRewardedAdGoogleFirst);
    // The first controller found settles the result: later roots are not tried if it lacks the
    // operation or the operation takes an int.
    if (!show || show->takes_int) {
      return false;
    }
    show->call(*controller, 0);
    return true;
  }
  return false;
}

}  // namespace game
