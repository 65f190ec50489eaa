#include "engine/nav/nav_agent.hpp"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/nav/navigation.hpp"

namespace wb {

namespace {

// Longest path in polygons an agent keeps. Far beyond what a level's paths need; a longer
// one is reported as unreachable rather than followed part way.
constexpr int kMaxPath = 512;
// Half extents of the box searched to put an agent on the mesh, added to its size.
constexpr float kPlaceReach = 1.0f;
// Half extents of the box searched for a destination off the mesh.
constexpr float kDestinationReach = 5.0f;
// An object moved further than this (horizontally) since the agent last placed it is put
// down afresh (new corridor, new plan); a smaller move slides the agent along the mesh.
constexpr float kSlideLimit = 1.0f;
// Position differences below this are rounding, not moves.
constexpr float kMovedEpsilon = 1e-3f;
constexpr float kArriveEpsilon = 1e-3f;
// A chase extends its path cheaply this many times in a row, then plans afresh so that the
// path stays the shortest one.
constexpr int kMaxExtensions = 15;
// Corners of the straightened path looked at per step.
constexpr int kCorners = 3;
// Path segments walked within one frame at most (a fast agent may turn corners).
constexpr int kMaxSegmentsPerFrame = 4;

// The planning buffer shared by every agent (main thread only).
dtPolyRef g_path[kMaxPath];

Vec3 to_vec(const float* p) {
  return Vec3(p[0], p[1], p[2]);
}

float horizontal_distance(const Vec3& a, const Vec3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

struct NavAgent::State {
  dtPathCorridor corridor;
  dtQueryFilter filter;
  std::uint32_t generation = 0;  // mesh the corridor belongs to; 0 = not on a mesh
  Vec3 written{0.0f};            // the object position the agent last set
  int extensions = 0;

  State() { corridor.init(kMaxPath); }
};

const TypeInfo& NavAgent::static_type() {
  static const TypeInfo info = describe<NavAgent>("NavAgent")
                                   .property("speed", &NavAgent::speed, &NavAgent::set_speed)
                                   .field("radius", &NavAgent::radius)
                                   .field("height", &NavAgent::height)
                                   .field("stopping_distance", &NavAgent::stopping_distance)
                                   .field("angular_speed", &NavAgent::angular_speed)
                                   .field("area_mask", &NavAgent::area_mask)
                                   .build();
  return info;
}

NavAgent::NavAgent() : state_(std::make_unique<State>()) {}
NavAgent::~NavAgent() = default;

void NavAgent::set_speed(float speed) {
  speed_ = std::max(0.0f, std::isfinite(speed) ? speed : 0.0f);
}

bool NavAgent::on_mesh() const {
  const Navigation* nav = world().system<Navigation>();
  return nav && nav->has_mesh() && state_->generation == nav->mesh_generation();
}

bool NavAgent::set_destination(const Vec3& target) {
  Navigation* nav = world().system<Navigation>();
  if (!nav || !nav->has_mesh()) {
    has_path_ = false;
    return false;
  }
  const bool had_path = has_path_;
  has_path_ = false;  // placing must not plan to the old destination first
  Placement placement = place(*nav);
  if (placement == Placement::failed) {
    return false;
  }
  has_path_ = plan(*nav, target, had_path && placement != Placement::reset);
  if (!has_path_) {
    state_->corridor.reset(state_->corridor.getFirstPoly(), state_->corridor.getPos());
  }
  return has_path_;
}

void NavAgent::clear_destination() {
  if (has_path_) {
    arrive();
  }
}

void NavAgent::arrive() {
  has_path_ = false;
  state_->corridor.reset(state_->corridor.getFirstPoly(), state_->corridor.getPos());
}

NavAgent::Placement NavAgent::place(Navigation& nav) {
  State& s = *state_;
  dtNavMeshQuery* query = nav.query();
  s.filter.setIncludeFlags(static_cast<unsigned short>(area_mask & 0xffff));
  const Vec3 now = object().transform().position();
  const bool same_mesh = s.generation == nav.mesh_generation();
  if (same_mesh && distance(now, s.written) <= kMovedEpsilon) {
    return Placement::kept;
  }
  if (same_mesh && horizontal_distance(now, s.written) <= kSlideLimit &&
      s.corridor.movePosition(&now.x, query, &s.filter)) {
    write_position(nav);
    return Placement::slid;
  }
  const float reach[3] = {radius + kPlaceReach, height + kPlaceReach, radius + kPlaceReach};
  dtPolyRef ref = 0;
  float point[3];
  query->findNearestPoly(&now.x, reach, &s.filter, &ref, point);
  if (ref == 0) {
    s.generation = 0;
    return Placement::failed;
  }
  s.corridor.reset(ref, point);
  s.generation = nav.mesh_generation();
  s.extensions = 0;
  write_position(nav);
  if (has_path_) {
    has_path_ = plan(nav, destination_, false);
  }
  return Placement::reset;
}

bool NavAgent::plan(Navigation& nav, const Vec3& target, bool corridor_intact) {
  State& s = *state_;
  dtNavMeshQuery* query = nav.query();
  const float reach[3] = {kDestinationReach, kDestinationReach, kDestinationReach};
  dtPolyRef end_ref = 0;
  float end[3];
  query->findNearestPoly(&target.x, reach, &s.filter, &end_ref, end);
  if (end_ref == 0) {
    return false;
  }
  if (corridor_intact && s.extensions < kMaxExtensions) {
    // A destination that moved a little: slide the path's end over the surface instead of
    // searching again; it only counts if it got all the way.
    ++s.extensions;
    if (s.corridor.moveTargetPosition(end, query, &s.filter) &&
        s.corridor.getLastPoly() == end_ref &&
        dtVdist(s.corridor.getTarget(), end) <= kArriveEpsilon) {
      destination_ = to_vec(end);
      return true;
    }
  }
  s.extensions = 0;
  int count = 0;
  const dtStatus status = query->findPath(s.corridor.getFirstPoly(), end_ref, s.corridor.getPos(),
                                          end, &s.filter, g_path, &count, kMaxPath);
  if (dtStatusFailed(status) || count == 0 || g_path[count - 1] != end_ref) {
    return false;  // no route, or only part of one
  }
  s.corridor.setCorridor(end, g_path, count);
  destination_ = to_vec(end);
  return true;
}

void NavAgent::write_position(Navigation& nav) {
  State& s = *state_;
  Vec3 p = to_vec(s.corridor.getPos());
  float h = 0.0f;
  if (dtStatusSucceed(nav.query()->getPolyHeight(s.corridor.getFirstPoly(), &p.x, &h))) {
    p.y = h;
  }
  object().transform().set_position(p);
  s.written = object().transform().position();
}

void NavAgent::advance(Navigation& nav, float frame_time) {
  if (place(nav) == Placement::failed || !has_path_ || speed_ <= 0.0f || frame_time <= 0.0f) {
    return;
  }
  State& s = *state_;
  dtNavMeshQuery* query = nav.query();
  const Vec3 start = to_vec(s.corridor.getPos());
  float budget = speed_ * frame_time;
  bool arrived = false;
  for (int segment = 0; segment < kMaxSegmentsPerFrame && budget > 0.0f; ++segment) {
    // The straightened path's first entry is the agent's own position, which the corridor
    // drops, so ask for more than one corner.
    float corners[3 * kCorners];
    unsigned char corner_flags[kCorners];
    dtPolyRef corner_polys[kCorners];
    if (s.corridor.findCorners(corners, corner_flags, corner_polys, kCorners, query, &s.filter) ==
        0) {
      arrived = true;  // the end lies under the agent
      break;
    }
    const Vec3 pos = to_vec(s.corridor.getPos());
    const Vec3 corner = to_vec(corners);
    const bool is_end = (corner_flags[0] & DT_STRAIGHTPATH_END) != 0;
    const float dist = horizontal_distance(pos, corner);
    const float goal = is_end ? dist - stopping_distance : dist;
    if (is_end && goal <= kArriveEpsilon) {
      arrived = true;
      break;
    }
    if (dist <= kArriveEpsilon) {
      break;  // a corner the corridor could not pass; try again next frame
    }
    const float step = std::min(budget, goal);
    const Vec3 next = pos + (corner - pos) * (step / dist);
    if (!s.corridor.movePosition(&next.x, query, &s.filter)) {
      break;
    }
    budget -= step;
    if (is_end && step >= goal - kArriveEpsilon) {
      arrived = true;
      break;
    }
  }
  write_position(nav);
  turn_toward(s.written - start, frame_time);
  if (arrived) {
    arrive();
  }
}

void NavAgent::turn_toward(const Vec3& travel, float frame_time) {
  if (angular_speed <= 0.0f || std::hypot(travel.x, travel.z) < 1e-5f) {
    return;
  }
  Transform& t = object().transform();
  const Quat current = t.rotation();
  const Quat wanted = look_rotation(Vec3(travel.x, 0.0f, travel.z));
  const float cos_half = std::min(1.0f, std::abs(glm::dot(current, wanted)));
  const float angle = glm::degrees(2.0f * std::acos(cos_half));
  const float max_turn = angular_speed * frame_time;
  t.set_rotation(angle <= max_turn ? wanted : slerp_clamped(current, wanted, max_turn / angle));
}

}  // namespace wb
