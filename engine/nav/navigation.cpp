#include "engine/nav/navigation.hpp"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/nav/mesh_file.hpp"
#include "engine/nav/moving_obstacle.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/walkable.hpp"
#include "mesh_builder.hpp"

namespace wb {

namespace {

// Search nodes of the shared query: enough for a path across a large level.
constexpr int kQueryNodes = 8192;
// Built meshes kept in memory (a few levels' worth).
constexpr std::size_t kCacheEntries = 8;
// Room in a new crowd; it doubles whenever it is full.
constexpr int kInitialCrowd = 64;
// Sizes the crowd's neighbour grid; agents may be larger at some cost in speed.
constexpr float kCrowdMaxRadius = 1.0f;
// Agents reach their speed at once, as they did before walking in a crowd.
constexpr float kCrowdAcceleration = 1000.0f;
// How the crowd steers an agent: smooth corners, avoid and keep apart from neighbours,
// shorten the path by sight and by its surroundings.
constexpr unsigned char kCrowdSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                         DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                         DT_CROWD_OPTIMIZE_TOPO;

// Collects the closest point over every polygon a box touches.
class ClosestPoint final : public dtPolyQuery {
 public:
  ClosestPoint(const dtNavMeshQuery& query, const Vec3& p) : query_(query), p_(p) {}

  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], &p_.x, closest, nullptr))) {
        continue;
      }
      const Vec3 c(closest[0], closest[1], closest[2]);
      const float d = distance(p_, c);
      if (d < best_distance) {
        best_distance = d;
        best = c;
      }
    }
  }

  float best_distance = std::numeric_limits<float>::infinity();
  Vec3 best{0.0f};

 private:
  const dtNavMeshQuery& query_;
  Vec3 p_;
};

}  // namespace

void Navigation::MeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}
void Navigation::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

Navigation::Navigation(World& world, NavSettings settings) : world_(world), settings_(settings) {
  filter_masks_.push_back(-1);  // filter 0: every area
}

Navigation::~Navigation() = default;

void Navigation::on_scene_loaded(World& world) {
  if (!world.find_all<NavAgent>().empty()) {
    rebuild();
    return;
  }
  // Nothing walks yet: the mesh waits until something needs it.
  drop_mesh();
  mesh_pending_ = true;
}

void Navigation::drop_mesh() {
  crowd_.reset();  // the crowd walks on the mesh that goes
  crowd_members_.clear();
  ++crowd_epoch_;
  query_.reset();
  mesh_.reset();
  ++generation_;
  last_build_ = {};
}

bool Navigation::ensure_mesh() {
  if (mesh_pending_) {
    rebuild();
  }
  return mesh_ != nullptr;
}

bool Navigation::rebuild() {
  mesh_pending_ = false;
  drop_mesh();

  nav_detail::MeshInput input;
  for (Component* c : world_.find_all<Walkable>()) {
    auto& w = static_cast<Walkable&>(*c);
    if (!w.enabled()) {
      continue;
    }
    int area = w.area;
    if (area < 0 || area > Walkable::kMaxArea) {
      area = std::clamp(area, 0, Walkable::kMaxArea);
      log_warning("{}: Walkable area {} is outside 0..{}; using {}", w.object().path(), w.area,
                  Walkable::kMaxArea, area);
    }
    input.add(shape_triangles(w.shape, w.size, w.center, w.object().transform().world_matrix()),
              area, w.shape == Walkable::Shape::plane, settings_.agent_max_slope);
  }
  if (input.empty()) {
    return false;  // obstacles alone give no ground to walk on
  }
  for (Component* c : world_.find_all<NavObstacle>()) {
    auto& o = static_cast<NavObstacle&>(*c);
    if (!o.enabled()) {
      continue;
    }
    input.add(shape_triangles(Walkable::Shape::box, o.size, o.center,
                              o.object().transform().world_matrix()),
              nav_detail::MeshInput::kObstacle, false, settings_.agent_max_slope);
  }
  if (input.empty()) {
    return false;
  }

  const std::uint64_t hash = input.hash(settings_);
  last_build_.input_hash = hash;
  auto cached = std::find_if(cache_.begin(), cache_.end(),
                             [hash](const CacheEntry& e) { return e.hash == hash; });
  if (cached != cache_.end()) {
    CacheEntry entry = *cached;
    cache_.erase(cached);
    cache_.push_back(entry);
    last_build_.from_cache = true;
    last_build_.polygons = entry.polygons;
    return entry.polygons > 0 && install_mesh(*entry.data);
  }

  if (disk_.on_disk()) {
    const std::optional<std::string> bytes = disk_.read(mesh_file_name(hash), kMaxMeshFileBytes);
    if (std::optional<MeshFile> stored = bytes ? decode_mesh_file(*bytes, hash) : std::nullopt) {
      last_build_.from_cache = true;
      last_build_.polygons = stored->polygons;
      if (cache_.size() >= kCacheEntries) {
        cache_.erase(cache_.begin());
      }
      auto data = std::make_shared<const std::vector<unsigned char>>(std::move(stored->data));
      cache_.push_back({hash, data, stored->polygons});
      if (install_mesh(*data)) {
        return true;
      }
      // Checked yet refused by Detour: built again below, and the file replaced.
      cache_.pop_back();
      last_build_.from_cache = false;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  nav_detail::BuiltMesh built = nav_detail::build_mesh(input, settings_);
  last_build_.build_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!built.error.empty()) {
    log_error("walkable mesh: {}", built.error);
    return false;
  }
  last_build_.polygons = built.polygons;
  last_build_.strips = built.strips;
  if (cache_.size() >= kCacheEntries) {
    cache_.erase(cache_.begin());
  }
  auto data = std::make_shared<const std::vector<unsigned char>>(std::move(built.data));
  cache_.push_back({hash, data, built.polygons});
  if (built.polygons > 0) {
    // A folder that cannot be written says so once, in the cache's own line.
    disk_.keep(mesh_file_name(hash), encode_mesh_file(hash, {*data, built.polygons}));
  }
  log_debug("walkable mesh: {} polygons in {:.1f} ms", built.polygons, last_build_.build_ms);
  return built.polygons > 0 && install_mesh(*data);
}

bool Navigation::install_mesh(const std::vector<unsigned char>& data) {
  // Detour takes ownership of a buffer of its own allocator; the cache keeps the original.
  auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  if (!copy) {
    return false;
  }
  std::memcpy(copy, data.data(), data.size());
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);  // a mesh that refused the data does not own it
    log_error("walkable mesh: Detour refused the mesh data");
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    log_error("walkable mesh: could not make the query");
    return false;
  }
  mesh_ = std::move(mesh);
  query_ = std::move(query);
  const std::size_t members =
      world_.find_all<NavAgent>().size() + world_.find_all<MovingObstacle>().size();
  make_crowd(std::max(kInitialCrowd, static_cast<int>(2 * members)));
  return crowd_ != nullptr;
}

Navigation::NearestPolygon Navigation::nearest_polygon(const Vec3& target, const Vec3& reach,
                                                       const dtQueryFilter& filter) {
  static_assert(sizeof(dtPolyRef) <= sizeof(NearestPolygon::polygon));
  const std::uint64_t frame = world_.time().frame_count();
  if (frame != polygon_search_frame_ || generation_ != polygon_search_mesh_) {
    polygon_search_frame_ = frame;
    polygon_search_mesh_ = generation_;
    polygon_search_count_ = 0;
    polygon_search_next_ = 0;
  }
  // Only the flags decide which polygons a search takes (the area costs play no part).
  const unsigned short include = filter.getIncludeFlags();
  const unsigned short exclude = filter.getExcludeFlags();
  for (std::size_t i = 0; i < polygon_search_count_; ++i) {
    const PolygonSearch& s = polygon_searches_[i];
    if (s.target == target && s.reach == reach && s.include == include && s.exclude == exclude) {
      return s.found;
    }
  }
  dtPolyRef ref = 0;
  NearestPolygon found;
  query_->findNearestPoly(&target.x, &reach.x, &filter, &ref, &found.point.x);
  found.polygon = ref;
  const std::size_t at =
      polygon_search_count_ < kPolygonSearches
          ? polygon_search_count_++
          : std::exchange(polygon_search_next_, (polygon_search_next_ + 1) % kPolygonSearches);
  polygon_searches_[at] = {target, reach, include, exclude, found};
  return found;
}

std::optional<Vec3> Navigation::nearest_point(const Vec3& p, float radius, int area_mask) {
  const auto include = static_cast<unsigned short>(area_mask & 0xffff);
  if (!ensure_mesh() || !query_ || include == 0 || !(radius >= 0.0f)) {
    return std::nullopt;
  }
  dtQueryFilter filter;
  filter.setIncludeFlags(include);
  const float extents[3] = {radius, radius, radius};
  ClosestPoint closest(*query_, p);
  query_->queryPolygons(&p.x, extents, &filter, &closest);
  if (closest.best_distance > radius) {
    return std::nullopt;
  }
  return closest.best;
}

void Navigation::CrowdDeleter::operator()(dtCrowd* crowd) const {
  dtFreeCrowd(crowd);
}

void Navigation::configure_crowd(dtCrowd& crowd) {
  // Medium avoidance quality: two rings of five directions, refined twice.
  dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
  params.velBias = 0.5f;
  params.adaptiveDivs = 5;
  params.adaptiveRings = 2;
  params.adaptiveDepth = 2;
  crowd.setObstacleAvoidanceParams(0, &params);
}

dtCrowdAgentParams Navigation::crowd_agent_params(float radius, float height, float speed) {
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = kCrowdAcceleration;
  params.maxSpeed = speed;
  params.collisionQueryRange = radius * 12.0f;
  params.pathOptimizationRange = radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = kCrowdSteering;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  params.userData = nullptr;
  return params;
}

int Navigation::crowd_size() const {
  return static_cast<int>(std::count_if(crowd_members_.begin(), crowd_members_.end(),
                                        [](const CrowdMember& m) { return !m.owner.empty(); }));
}

void Navigation::make_crowd(int capacity) {
  crowd_.reset();
  crowd_members_.clear();
  ++crowd_epoch_;  // every member's slot is gone; each joins again on its next update
  if (!mesh_) {
    return;
  }
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(capacity, kCrowdMaxRadius, mesh_.get())) {
    log_error("walkable mesh: could not make a crowd of {} agents", capacity);
    return;
  }
  configure_crowd(*crowd);
  for (std::size_t i = 0; i < filter_masks_.size(); ++i) {
    crowd->getEditableFilter(static_cast<int>(i))
        ->setIncludeFlags(static_cast<unsigned short>(filter_masks_[i] & 0xffff));
  }
  crowd_ = std::move(crowd);
  crowd_members_.assign(static_cast<std::size_t>(capacity), CrowdMember{});
}

int Navigation::join_crowd(Component& member, MemberKind kind, const Vec3& position,
                           const dtCrowdAgentParams& params) {
  if (!crowd_) {
    return -1;
  }
  int slot = crowd_->addAgent(&position.x, &params);
  if (slot < 0) {
    // Full: a crowd twice the size. The others join it on their next update.
    make_crowd(2 * crowd_capacity());
    slot = crowd_ ? crowd_->addAgent(&position.x, &params) : -1;
  }
  if (slot >= 0) {
    crowd_members_[static_cast<std::size_t>(slot)] = {ComponentRef<Component>(&member), kind};
  }
  return slot;
}

void Navigation::leave_crowd(int slot) {
  if (crowd_ && slot >= 0 && slot < crowd_capacity()) {
    crowd_->removeAgent(slot);
    crowd_members_[static_cast<std::size_t>(slot)] = CrowdMember{};
  }
}

unsigned char Navigation::filter_type(int area_mask) {
  const auto found = std::find(filter_masks_.begin(), filter_masks_.end(), area_mask);
  if (found != filter_masks_.end()) {
    return static_cast<unsigned char>(found - filter_masks_.begin());
  }
  if (filter_masks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    // The crowd has a fixed number of filters: a rare extra mask plans with its own filter
    // but is held on the mesh by the first.
    return 0;
  }
  filter_masks_.push_back(area_mask);
  const int type = static_cast<int>(filter_masks_.size()) - 1;
  if (crowd_) {
    crowd_->getEditableFilter(type)->setIncludeFlags(
        static_cast<unsigned short>(area_mask & 0xffff));
  }
  return static_cast<unsigned char>(type);
}

void Navigation::sweep_crowd() {
  for (std::size_t slot = 0; slot < crowd_members_.size(); ++slot) {
    CrowdMember& member = crowd_members_[slot];
    if (member.owner.empty()) {
      continue;
    }
    Component* c = member.owner.get();
    if (c && c->object().active_in_hierarchy()) {
      continue;
    }
    if (c && member.kind == MemberKind::agent) {
      static_cast<NavAgent*>(c)->left_crowd();
    } else if (c) {
      static_cast<MovingObstacle*>(c)->left_crowd();
    }
    leave_crowd(static_cast<int>(slot));
  }
}

void Navigation::on_frame(World& world, float frame_time) {
  const FoundComponents<NavAgent> agents = world.find_all<NavAgent>();
  if (mesh_pending_ && !agents.empty()) {
    ensure_mesh();  // the first agent has come
  }
  if (!crowd_) {
    return;
  }
  const FoundComponents<MovingObstacle> obstacles = world.find_all<MovingObstacle>();
  const std::size_t wanted = agents.size() + obstacles.size();
  if (wanted > crowd_members_.size()) {
    // Room for everyone before anyone moves, so the crowd never grows in mid-step.
    make_crowd(static_cast<int>(std::max(wanted, 2 * crowd_members_.size())));
    if (!crowd_) {
      return;
    }
  }
  sweep_crowd();
  for (NavAgent* agent : agents) {
    agent->before_crowd(*this, frame_time);
  }
  for (MovingObstacle* obstacle : obstacles) {
    obstacle->before_crowd(*this, frame_time);
  }
  if (frame_time > 0.0f) {
    crowd_->update(frame_time, nullptr);
  }
  for (NavAgent* agent : agents) {
    if (agent->live()) {
      agent->after_crowd(*this, frame_time);
    }
  }
}

}  // namespace wb
