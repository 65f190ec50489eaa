#pragma once
// Death replacement: Dead(i) swaps this enemy for a copy of the dead-body template i posed
// exactly like it (matching child objects by name, CopyTransformsRecurse), removes the copy
// after 1 s, shows the death effect for 1 s, vibrates the device and hides the enemy.
// An index outside the list changes nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/scene.hpp"

namespace game {

class DamageManager : public wb::Component {
  WB_TYPE(DamageManager)
 public:
  // Seconds of scaled time the dead body and the effect stay.
  static constexpr double kBodyLife = 1.0;
  static constexpr double kEffectLife = 1.0;

  // Dead-body templates, by index; their child objects are named like the living model's.
  std::vector<std::shared_ptr<const wb::Template>> deadbody;
  // Effect shown for 1 s when the enemy dies.
  wb::ObjectRef effect;

  // Death replacement with the template at `index`.
  void Dead(std::int32_t index);
  // Poses dst like src: world position and rotation, then each direct child of dst like
  // the first direct child of src with the same name, recursively. Children of dst
  // without a namesake in src keep their own pose.
  static void CopyTransformsRecurse(const wb::Object& src, wb::Object& dst);
  // Hides the effect (the delayed call 1 s after Dead).
  void effectcontrol();
};

}  // namespace game
