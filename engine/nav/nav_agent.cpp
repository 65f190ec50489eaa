#include "engine/nav/nav_agent.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/nav/navigation.hpp"

namespace wb {

namespace {

// Longest path in polygons an agent keeps: the room of a crowd agent's corridor. Far beyond
// what a level's paths need; a longer one is reported as unreachable rather than followed
// part way.
constexpr int kMaxPath = 256;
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
// A crowd step that moved the agent less than this left it standing.
constexpr float kStillEpsilon = 1e-6f;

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
  dtQueryFilter filter;     // the agent's own queries (placing, planning)
  int slot = -1;            // index in the crowd; -1 = not in it
  std::uint32_t epoch = 0;  // crowd the slot belongs to
  Vec3 written{0.0f};       // the object position the agent last set
  Vec3 before{0.0f};        // where the crowd agent stood before this frame's step
  int extensions = 0;
  unsigned char steering = 0;  // the crowd's update flags for the agent
};

const TypeInfo& NavAgent::static_type() {
  static const TypeInfo info = describe<NavAgent>("NavAgent")
                                   .property("speed", &NavAgent::speed, &NavAgent::set_speed)
                                   .field("radius", &NavAgent::radius)
                                   .field("height", &NavAgent::height)
                                   .field("stopping_distance", &NavAgent::stopping_distance)
                                   .field("angular_speed", &NavAgent::angular_speed)
                                   .field("area_mask", &NavAgent::area_mask)
                                   .reading("has_path", &NavAgent::has_path)
                                   .reading("destination", &NavAgent::destination)
                                   .reading("on_mesh", &NavAgent::on_mesh)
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
  return nav && on_mesh(*nav);
}

bool NavAgent::on_mesh(const Navigation& nav) const {
  return nav.crowd() && state_->slot >= 0 && state_->epoch == nav.crowd_epoch();
}

bool NavAgent::set_destination(const Vec3& target) {
  Navigation* nav = world().system<Navigation>();
  if (!nav || !nav->ensure_mesh() || !nav->crowd()) {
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
    arrive(nav);
  }
  return has_path_;
}

void NavAgent::clear_destination() {
  if (has_path_) {
    arrive(world().system<Navigation>());
  }
}

void NavAgent::arrive(Navigation* nav) {
  has_path_ = false;
  if (!nav || !on_mesh(*nav)) {
    return;
  }
  dtCrowd* crowd = nav->crowd();
  crowd->resetMoveTarget(state_->slot);
  dtCrowdAgent* ag = crowd->getEditableAgent(state_->slot);
  // Standing means standing now, not coasting to a halt.
  dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
  dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
  ag->ncorners = 0;
  ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
}

void NavAgent::left_crowd() {
  state_->slot = -1;
  state_->epoch = 0;
}

NavAgent::Placement NavAgent::place(Navigation& nav) {
  State& s = *state_;
  dtNavMeshQuery* query = nav.query();
  s.filter.setIncludeFlags(static_cast<unsigned short>(area_mask & 0xffff));
  const Vec3 now = object().transform().position();
  if (on_mesh(nav)) {
    dtCrowdAgent* ag = nav.crowd()->getEditableAgent(s.slot);
    ag->params.queryFilterType = nav.filter_type(area_mask);
    if (distance(now, s.written) <= kMovedEpsilon) {
      return Placement::kept;
    }
    if (horizontal_distance(now, s.written) <= kSlideLimit &&
        ag->corridor.movePosition(&now.x, query, &s.filter)) {
      dtVcopy(ag->npos, ag->corridor.getPos());
      write_position(nav);
      return Placement::slid;
    }
    nav.leave_crowd(s.slot);
    left_crowd();
  }
  const float reach[3] = {radius + kPlaceReach, height + kPlaceReach, radius + kPlaceReach};
  dtPolyRef ref = 0;
  float point[3];
  query->findNearestPoly(&now.x, reach, &s.filter, &ref, point);
  if (ref == 0) {
    return Placement::failed;
  }
  dtCrowdAgentParams params = Navigation::crowd_agent_params(radius, height, speed_);
  params.queryFilterType = nav.filter_type(area_mask);
  s.steering = params.updateFlags;
  const int slot = nav.join_crowd(*this, Navigation::MemberKind::agent, to_vec(point), params);
  if (slot < 0) {
    return Placement::failed;
  }
  // The crowd put the agent down with its own search box; use the agent's.
  dtCrowdAgent* ag = nav.crowd()->getEditableAgent(slot);
  ag->corridor.reset(ref, point);
  dtVcopy(ag->npos, point);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->ncorners = 0;
  ag->boundary.reset();
  s.slot = slot;
  s.epoch = nav.crowd_epoch();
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
  dtCrowdAgent* ag = nav.crowd()->getEditableAgent(s.slot);
  dtPathCorridor& corridor = ag->corridor;
  // Agents that chase one target share its search in a frame.
  const Navigation::NearestPolygon nearest =
      nav.nearest_polygon(target, Vec3(kDestinationReach), s.filter);
  const auto end_ref = static_cast<dtPolyRef>(nearest.polygon);
  const float* end = &nearest.point.x;
  if (end_ref == 0) {
    return false;
  }
  bool planned = false;
  if (corridor_intact && s.extensions < kMaxExtensions) {
    // A destination that moved a little: slide the path's end over the surface instead of
    // searching again; it only counts if it got all the way.
    ++s.extensions;
    planned = corridor.moveTargetPosition(end, query, &s.filter) &&
              corridor.getLastPoly() == end_ref &&
              dtVdist(corridor.getTarget(), end) <= kArriveEpsilon;
  }
  if (!planned) {
    s.extensions = 0;
    int count = 0;
    const dtStatus status = query->findPath(corridor.getFirstPoly(), end_ref, corridor.getPos(),
                                            end, &s.filter, g_path, &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0 || g_path[count - 1] != end_ref) {
      return false;  // no route, or only part of one
    }
    corridor.setCorridor(end, g_path, count);
  }
  // The path is handed to the crowd as found, as the crowd's own planner would.
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetRef = end_ref;
  dtVcopy(ag->targetPos, end);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  ag->partial = false;
  ag->ncorners = corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                      DT_CROWDAGENT_MAX_CORNERS, query, &s.filter);
  destination_ = to_vec(end);
  return true;
}

void NavAgent::write_position(Navigation& nav) {
  const dtCrowdAgent* ag = nav.crowd()->getAgent(state_->slot);
  object().transform().set_position(to_vec(ag->npos));
  state_->written = object().transform().position();
}

void NavAgent::before_crowd(Navigation& nav, float frame_time) {
  State& s = *state_;
  if (!live()) {
    if (on_mesh(nav)) {
      // Switched off: a post where the object stands, which the crowd neither steers nor
      // moves but the others walk around.
      dtCrowdAgent* ag = nav.crowd()->getEditableAgent(s.slot);
      ag->state = DT_CROWDAGENT_STATE_INVALID;
      const Vec3 at = object().transform().position();
      dtVcopy(ag->npos, &at.x);
      dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
      dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
      dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
    }
    return;
  }
  if (place(nav) == Placement::failed) {
    return;
  }
  dtCrowdAgent* ag = nav.crowd()->getEditableAgent(s.slot);
  dtVcopy(&s.before.x, ag->npos);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->params.radius = radius;
  ag->params.height = height;
  // Avoidance samples velocities around the neighbours seen last step; alone, the agent
  // keeps exactly to its path.
  ag->params.updateFlags =
      ag->nneis > 0 ? s.steering
                    : static_cast<unsigned char>(s.steering & ~DT_CROWD_OBSTACLE_AVOIDANCE);
  const bool walking = has_path_ && speed_ > 0.0f && frame_time > 0.0f;
  ag->params.maxSpeed = walking ? speed_ : 0.0f;
  if (!walking) {
    dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    return;
  }
  if (ag->ncorners != 1 || (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) == 0) {
    return;
  }
  // The end is in sight: arrive within this frame's step, and walk at full speed up to it
  // (the crowd slows agents down over their last two radii).
  const Vec3 pos = to_vec(ag->npos);
  const Vec3 end = to_vec(ag->cornerVerts);
  const float dist = horizontal_distance(pos, end);
  const float remaining = dist - stopping_distance;
  if (remaining <= speed_ * frame_time + kArriveEpsilon) {
    if (remaining > 0.0f && dist > kArriveEpsilon) {
      const Vec3 next = pos + (end - pos) * (remaining / dist);
      if (ag->corridor.movePosition(&next.x, nav.query(), &s.filter)) {
        dtVcopy(ag->npos, ag->corridor.getPos());
      }
    }
    arrive(&nav);
    return;
  }
  const float slow_down = 2.0f * radius;
  if (dist < slow_down && dist > kArriveEpsilon) {
    ag->params.maxSpeed = speed_ * slow_down / dist;
  }
}

void NavAgent::after_crowd(Navigation& nav, float frame_time) {
  if (!on_mesh(nav)) {
    return;
  }
  State& s = *state_;
  dtCrowdAgent* ag = nav.crowd()->getEditableAgent(s.slot);
  if (has_path_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    arrive(&nav);  // the crowd planned again (the way got cut) and found none
  }
  const Vec3 now = to_vec(ag->npos);
  if (distance(now, s.before) <= kStillEpsilon) {
    return;  // not moved: the object keeps its exact position
  }
  write_position(nav);
  turn_toward(s.written - s.before, frame_time);
  if (has_path_ && ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) != 0 &&
      horizontal_distance(now, to_vec(ag->cornerVerts)) <= stopping_distance + kArriveEpsilon) {
    arrive(&nav);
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
