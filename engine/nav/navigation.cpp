#include "engine/nav/navigation.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

#include "engine/log/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/walkable.hpp"
#include "mesh_builder.hpp"

namespace wb {

namespace {

// Search nodes of the shared query: enough for a path across a large level.
constexpr int kQueryNodes = 8192;
// Built meshes kept in memory (a few levels' worth).
constexpr std::size_t kCacheEntries = 8;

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

Navigation::Navigation(World& world, NavSettings settings) : world_(world), settings_(settings) {}

Navigation::~Navigation() = default;

void Navigation::on_scene_loaded(World& world) {
  (void)world;
  rebuild();
}

bool Navigation::rebuild() {
  query_.reset();
  mesh_.reset();
  ++generation_;
  last_build_ = {};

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

  const auto start = std::chrono::steady_clock::now();
  nav_detail::BuiltMesh built = nav_detail::build_mesh(input, settings_);
  last_build_.build_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!built.error.empty()) {
    log_error("walkable mesh: {}", built.error);
    return false;
  }
  last_build_.polygons = built.polygons;
  if (cache_.size() >= kCacheEntries) {
    cache_.erase(cache_.begin());
  }
  auto data = std::make_shared<const std::vector<unsigned char>>(std::move(built.data));
  cache_.push_back({hash, data, built.polygons});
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
  return true;
}

std::optional<Vec3> Navigation::nearest_point(const Vec3& p, float radius, int area_mask) const {
  const auto include = static_cast<unsigned short>(area_mask & 0xffff);
  if (!query_ || include == 0 || !(radius >= 0.0f)) {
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

void Navigation::on_frame(World& world, float frame_time) {
  if (!query_) {
    return;
  }
  for (NavAgent* agent : world.find_all<NavAgent>()) {
    if (agent->live()) {
      agent->advance(*this, frame_time);
    }
  }
}

}  // namespace wb
