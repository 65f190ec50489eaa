#include "mesh_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/saturate.hpp"
#include "engine/nav/walkable.hpp"

namespace wb::nav_detail {

void MeshInput::add(const std::vector<Vec3>& triangles, int area, bool two_sided,
                    float max_slope_degrees) {
  const float min_up = std::cos(glm::radians(max_slope_degrees));
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec3& a = triangles[i];
    const Vec3& b = triangles[i + 1];
    const Vec3& c = triangles[i + 2];
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (!(len > 1e-12f)) {
      continue;  // degenerate: covers no ground
    }
    const float up = two_sided ? std::abs(n.y) / len : n.y / len;
    unsigned char id = RC_NULL_AREA;
    if (area != kObstacle && up >= min_up) {
      id = static_cast<unsigned char>(area + 1);  // Recast keeps 0 for "blocks"
    }
    for (const Vec3* v : {&a, &b, &c}) {
      vertices_.insert(vertices_.end(), {v->x, v->y, v->z});
    }
    areas_.push_back(id);
  }
}

namespace {

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h = (h ^ p[i]) * 1099511628211ull;
    }
  }
  template <typename T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

}  // namespace

std::uint64_t MeshInput::hash(const NavSettings& s) const {
  Fnv f;
  f.bytes(vertices_.data(), vertices_.size() * sizeof(float));
  f.bytes(areas_.data(), areas_.size());
  for (float v : {s.cell_size, s.cell_height, s.agent_height, s.agent_radius, s.agent_max_climb,
                  s.agent_max_slope, s.edge_max_length, s.edge_max_error, s.region_min_size,
                  s.region_merge_size, s.detail_sample_distance, s.detail_sample_max_error}) {
    f.value(v);
  }
  f.value(s.max_cells_per_side);
  return f.h;
}

namespace {

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, RecastDeleter>;

BuiltMesh failure(std::string why) {
  BuiltMesh out;
  out.error = std::move(why);
  return out;
}

}  // namespace

BuiltMesh build_mesh(const MeshInput& input, const NavSettings& s) {
  if (input.empty()) {
    return {};
  }
  const auto& verts = input.vertices();
  const int vertex_count = static_cast<int>(verts.size() / 3);
  rcConfig cfg{};
  rcCalcBounds(verts.data(), vertex_count, cfg.bmin, cfg.bmax);
  const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  cfg.cs = std::max(s.cell_size, extent / static_cast<float>(std::max(16, s.max_cells_per_side)));
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.agent_max_slope;
  cfg.walkableHeight =
      std::max(3, wb::saturate_cast<int>(std::ceil(double{s.agent_height} / cfg.ch)));
  cfg.walkableClimb = wb::saturate_cast<int>(std::floor(double{s.agent_max_climb} / cfg.ch));
  cfg.walkableRadius = wb::saturate_cast<int>(std::ceil(double{s.agent_radius} / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edge_max_length / cfg.cs);
  cfg.maxSimplificationError = s.edge_max_error;
  cfg.minRegionArea = static_cast<int>(s.region_min_size * s.region_min_size);
  cfg.mergeRegionArea = static_cast<int>(s.region_merge_size * s.region_merge_size);
  cfg.maxVertsPerPoly = 6;
  // Recast's detail pass fails on large polygons without samples, so there always are some.
  cfg.detailSampleDist = cfg.cs * std::max(1.0f, s.detail_sample_distance);
  cfg.detailSampleMaxError = cfg.ch * s.detail_sample_max_error;
  // Room above the highest surface for the agent's height, so the top floor is not a ceiling.
  cfg.bmax[1] += s.agent_height;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  Owned<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return failure("could not make the height field");
  }
  if (!rcRasterizeTriangles(&ctx, verts.data(), input.areas().data(), input.triangle_count(),
                            *solid, cfg.walkableClimb)) {
    return failure("could not rasterize the geometry");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield> open(rcAllocCompactHeightfield());
  if (!open ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open)) {
    return failure("could not compact the height field");
  }
  solid.reset();
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) {
    return failure("could not erode the walkable area");
  }
  if (!rcBuildDistanceField(&ctx, *open) ||
      !rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return failure("could not build regions");
  }
  Owned<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return failure("could not trace contours");
  }
  Owned<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    return failure("could not build polygons");
  }
  Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return failure("could not build the height detail");
  }
  if (polys->npolys == 0) {
    return {};  // nothing large enough to stand on
  }
  if (polys->nverts >= 0xffff) {
    return failure("too many vertices for one mesh; raise cell_size");
  }

  // Detour keeps our area type as the polygon's area, and bit (area) as its flags, so that
  // query filters take area masks as they are.
  std::vector<unsigned short> flags(static_cast<std::size_t>(polys->npolys));
  for (int i = 0; i < polys->npolys; ++i) {
    const int area = polys->areas[i] - 1;
    polys->areas[i] = static_cast<unsigned char>(area);
    flags[static_cast<std::size_t>(i)] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = flags.data();
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agent_height;
  params.walkableRadius = s.agent_radius;
  params.walkableClimb = s.agent_max_climb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    return failure("could not make the mesh data");
  }
  BuiltMesh out;
  out.data.assign(data, data + size);
  out.polygons = polys->npolys;
  dtFree(data);
  return out;
}

}  // namespace wb::nav_detail
