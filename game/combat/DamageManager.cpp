/*
 * Swaps a dying enemy for a posed copy of a body template, with an effect, a sound and a
 * vibration. Dead does it in one call and leaves two timed steps behind: effectcontrol hides the
 * effect, and the world removes the copy.
 */
#include "game/combat/DamageManager.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"
#include "game/state/objects.hpp"
#include "game/state/sounds.hpp"

namespace game {

const wb::TypeInfo& DamageManager::static_type() {
  static const wb::TypeInfo info = wb::describe<DamageManager>("DamageManager")
                                       .field("deadbody", &DamageManager::deadbody)
                                       .field("effect", &DamageManager::effect)
                                       .op("Dead", &DamageManager::Dead)
                                       .op("effectcontrol", &DamageManager::effectcontrol)
                                       .build();
  return info;
}

void DamageManager::Dead(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= deadbody.size()) {
    return;
  }
  // An empty template slot leaves copy null; the effect, the sound and the hiding still happen,
  // without a body.
  const std::shared_ptr<const wb::Template>& body = deadbody[static_cast<std::size_t>(index)];
  wb::Object* copy =
      body ? world().spawn(*body, object().transform().position(), object().transform().rotation())
           : nullptr;
  show(effect, true);
  // The string is the name static_type registers for effectcontrol, so a rename has to change
  // both.
  call_later("effectcontrol", kEffectLife);
  play_sound(world(), sounds::enemy_death);
  if (auto* platform = world().system<wb::PlatformServices>()) {
    platform->vibrate();
  }
  if (copy) {
    CopyTransformsRecurse(object(), *copy);
    world().remove(*copy, kBodyLife);
  }
  object().set_active(false);
}

// The parent is posed before its children, because moving it afterwards would carry along children
// already placed in world space.
void DamageManager::CopyTransformsRecurse(const wb::Object& src, wb::Object& dst) {
  dst.transform().set_position(src.transform().position());
  dst.transform().set_rotation(src.transform().rotation());
  for (wb::Object* child : dst.children()) {
    if (const wb::Object* namesake = src.find_child(child->name())) {
      CopyTransformsRecurse(*namesake, *child);
    }
  }
}

void DamageManager::effectcontrol() {
  show(effect, false);
}

}  // namespace game
