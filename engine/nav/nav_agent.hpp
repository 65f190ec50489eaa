#pragma once
// A navigation agent: walks its object over the walkable mesh to a destination.
//
// Switch it on and off with set_enabled(). Each frame, after the behaviours' per-frame
// hooks, Navigation moves every live agent along its path by speed × frame time; the
// object's position follows (Y on the mesh surface) and its rotation turns toward the
// direction of travel. An agent that is switched off stays where it is and keeps its
// destination, path and speed. When its object has been moved meanwhile (or the mesh was
// rebuilt), the agent snaps to the nearest point of the mesh on its next update and plans
// again to its destination.
//
// Agents walk together as one crowd: each keeps its radius clear of the others and of
// every MovingObstacle (the player), steering around them ahead of time, and a standing
// agent is nudged aside by those that pass. An agent that is switched off still takes up
// its room, as a post the others walk around; one on a hidden object takes up none.
//
// Needs a Navigation system in its world; without one (or without a mesh) it never has a
// path. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

namespace wb {

class Navigation;

class NavAgent final : public Component {
  WB_TYPE(NavAgent)
 public:
  NavAgent();
  ~NavAgent() override;

  // Size of the agent: the room it takes up in the crowd (others keep radius + their own
  // radius away), and the search box used to place it on the mesh. The mesh itself keeps
  // NavSettings::agent_radius from walls.
  float radius = 0.4f;
  float height = 2.0f;
  // The path ends this far (horizontally) before the destination.
  float stopping_distance = 0.0f;
  // Degrees per second the object turns toward its direction of travel; 0 leaves the
  // object's rotation alone.
  float angular_speed = 720.0f;
  // Area types the agent may walk on (bit i = area type i); -1 = all.
  std::int32_t area_mask = -1;

  // Plans a path from where the agent stands to `target`. A target off the mesh is moved
  // to the nearest mesh point within 5 units. True, and has_path() from now on, when a
  // complete path exists; false (and no path, the agent stops) when the target has no
  // mesh nearby or cannot be reached. Cheap when called every frame with a target that
  // moves a little (a chase).
  bool set_destination(const Vec3& target);
  // Drops the path; the agent stands.
  void clear_destination();
  // The destination of the last successful set_destination, on the mesh.
  const Vec3& destination() const { return destination_; }

  // Units per second (negative is taken as 0). 0 stops the agent in place; it keeps its path.
  void set_speed(float speed);
  float speed() const { return speed_; }

  // True from a successful set_destination until the agent arrives (within
  // stopping_distance of the destination), a destination fails, or the path is cleared.
  bool has_path() const { return has_path_; }

  // Whether the agent stands on the current mesh (false before its first update on a mesh,
  // or when no mesh lies near its object).
  bool on_mesh() const;

 private:
  friend class Navigation;
  struct State;
  enum class Placement { kept, slid, reset, failed };

  // Before the crowd steps (called by Navigation for every agent on an active object):
  // a live agent is put on the mesh and readied to walk; one that is switched off stands
  // as a post.
  void before_crowd(Navigation& nav, float frame_time);
  // After the crowd stepped: the object follows its crowd agent (live agents only).
  void after_crowd(Navigation& nav, float frame_time);
  // Navigation took the agent out of the crowd (its object was hidden, the crowd remade).
  void left_crowd();
  // Puts the agent on the current mesh, in the crowd, at its object's position when it is
  // not there.
  Placement place(Navigation& nav);
  // Plans to `target`; `corridor_intact` allows extending the current path instead.
  bool plan(Navigation& nav, const Vec3& target, bool corridor_intact);
  // Stops the agent where it stands (`nav`: the world's navigation, nullptr without one).
  void arrive(Navigation* nav);
  bool on_mesh(const Navigation& nav) const;
  void write_position(Navigation& nav);
  void turn_toward(const Vec3& travel, float frame_time);

  std::unique_ptr<State> state_;
  Vec3 destination_{0.0f};
  float speed_ = 2.0f;
  bool has_path_ = false;
};

}  // namespace wb
