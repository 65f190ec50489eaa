#pragma once
// The hunting step that level 6b's hunters and level 7's enemies share: within 10 units an
// animal switches its wanderer off and navigates to the player at speed 2 with its run clip
// (showing its health display, where it has one); within 2 it switches its agent off,
// turns to the player and bites with its attack clip; beyond 10 it roams again at speed 2
// with its walk clip (its display hidden). The bands include their limits.

#include <memory>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/levels/mission_steps.hpp"

namespace wb {
class Clip;
}

namespace game {

struct ChaseClips {
  const std::shared_ptr<const wb::Clip>& walk;
  const std::shared_ptr<const wb::Clip>& run;
  const std::shared_ptr<const wb::Clip>& attack;
};

inline constexpr float kChaseReach = 10.0f;
inline constexpr float kChaseBiteReach = 2.0f;
inline constexpr float kChaseSpeed = 2.0f;

// One frame of the step for the animal that carries `script`, at distance `d` from the
// player. `health_display` may be empty.
void chase_step(wb::Component& script, const wb::ObjectRef& player, float d,
                const ChaseClips& clips, const wb::ObjectRef& firepoint, const BiteRay& bite_ray,
                std::optional<wb::RayHit>& hit, const wb::ObjectRef& health_display = {});

}  // namespace game
