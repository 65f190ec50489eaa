#pragma once
// A companion: walks after the object tagged "Player" with its navigation agent and stands
// idle, its agent off, once it is within the stop distance (3 units).
//
// A mission script may keep this behaviour and the agent switched off until the companion
// is freed; switched off, it runs no per-frame step.

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/world.hpp"

namespace wb {
class ClipAnimation;
class NavAgent;
}  // namespace wb

namespace game {

class childFollowScript2 : public wb::Component {
  WB_TYPE(childFollowScript2)
 public:
  // Walking speed while following, in units per second.
  static constexpr float kFollowSpeed = 10.0f;

  // The object tagged "Player", looked up again every frame.
  wb::ObjectRef Player;
  // The companion's own navigation agent, taken when it starts.
  wb::ComponentRef<wb::NavAgent> navMeshAgent;
  // The companion's own clip animation ("idle" and "move"), taken when it starts.
  wb::ComponentRef<wb::ClipAnimation> anim;
  // What every companion of one world shares: the stop distance, set to 3 when a
  // companion starts.
  struct ClassWide {
    float stopDis = 0.0f;
  };
  static ClassWide& class_wide(wb::World& world) { return world.common<ClassWide>(); }

  void on_start() override;
  void on_frame() override;

 private:
  // The registry reaches the class-wide stop distance through these.
  float stop_distance() const { return class_wide(world()).stopDis; }
  void set_stop_distance(float d) { class_wide(world()).stopDis = d; }
};

}  // namespace game
