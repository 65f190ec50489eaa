#include "mesh_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/core/fnv1a.hpp"
#include "engine/core/saturate.hpp"
#include "engine/nav/walkable.hpp"

namespace wb::nav_detail {

void MeshInput::add(const std::vector<Vec3>& triangles, int area, bool two_sided,
                    float max_slope_degrees) {
  // The slope limit becomes a least upward part of the unit normal: 45 degrees gives about 0.707,
  // so flat ground (1.0) passes and a wall (0.0) does not.
  const float min_up = std::cos(glm::radians(max_slope_degrees));
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec3& a = triangles[i];
    const Vec3& b = triangles[i + 1];
    const Vec3& c = triangles[i + 2];
    // Points up when the corners run counter-clockwise seen from above. A one-sided face wound the
    // other way gets a negative `up`, and two_sided drops the sign.
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Written as a negated comparison so that a NaN length is skipped too.
    if (!(len > 1e-12f)) {
      continue;  // degenerate: covers no ground
    }
    const float up = two_sided ? std::abs(n.y) / len : n.y / len;
    unsigned char id = RC_NULL_AREA;
    if (area != kObstacle && up >= min_up) {
      id = static_cast<unsigned char>(area + 1);  // Recast keeps 0 for "blocks"
    }
    // Corners are stored unshared, nine floats per triangle, which keeps areas_ in step with
    // vertices_ and spares an index list.
    for (const Vec3* v : {&a, &b, &c}) {
      vertices_.insert(vertices_.end(), {v->x, v->y, v->z});
    }
    areas_.push_back(id);
  }
}

namespace {

// FNV-1a over the build's input, value by value, from a start value of its own (the mesh
// files kept on disk are named by it).
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, std::size_t n) {
    h = fnv1a(std::string_view(static_cast<const char*>(data), n), h);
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
  // Fields are fed one by one, which keeps struct padding out of the hash. A new setting that
  // affects build_mesh must be added here, or changing it would leave the hash the same.
  for (float v : {s.cell_size, s.cell_height, s.agent_height, s.agent_radius, s.agent_max_climb,
                  s.agent_max_slope, s.edge_max_length, s.edge_max_error, s.region_min_size,
                  s.region_merge_size, s.detail_sample_distance, s.detail_sample_max_error}) {
    f.value(v);
  }
  f.value(s.max_cells_per_side);
  return f.h;
}

namespace {

// Recast objects must go back through their own free functions; the overloads let one deleter
// serve every stage, including on early returns.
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

// Rows of the grid rasterized beyond each side of a strip. The first row of a height field
// may gather what lies before it; the ledge filter of a row reads the row beside it, and
// the spans that filter leaves in the row beside a strip are those a strip's links point to.
constexpr int kStripMargin = 3;

// Rasterizes and filters the rows of `solid` (already made with its bounds) from the
// triangles that reach into them.
const char* fill_height_field(rcContext& ctx, const MeshInput& input, const rcConfig& cfg,
                              rcHeightfield& solid) {
  const auto& verts = input.vertices();
  const auto& areas = input.areas();
  std::vector<int> tris;
  std::vector<unsigned char> kept_areas;
  for (int t = 0; t < input.triangle_count(); ++t) {
    const float* v = &verts[static_cast<std::size_t>(t) * 9];
    if (std::max({v[2], v[5], v[8]}) < solid.bmin[2] ||
        std::min({v[2], v[5], v[8]}) > solid.bmax[2]) {
      continue;
    }
    tris.insert(tris.end(), {3 * t, 3 * t + 1, 3 * t + 2});
    kept_areas.push_back(areas[static_cast<std::size_t>(t)]);
  }
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                            kept_areas.data(), static_cast<int>(kept_areas.size()), solid,
                            cfg.walkableClimb)) {
    return "could not rasterize the geometry";
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, solid);
  return nullptr;
}

// The height field of grid rows [first, first + rows), its bounds on the level's grid.
Owned<rcHeightfield> make_height_field(rcContext& ctx, const rcConfig& cfg, int first, int rows) {
  Owned<rcHeightfield> solid(rcAllocHeightfield());
  float bmin[3] = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2] + static_cast<float>(first) * cfg.cs};
  float bmax[3] = {cfg.bmax[0], cfg.bmax[1],
                   cfg.bmin[2] + static_cast<float>(first + rows) * cfg.cs};
  if (first + rows >= cfg.height) {
    bmax[2] = cfg.bmax[2];
  }
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, rows, bmin, bmax, cfg.cs, cfg.ch)) {
    return nullptr;
  }
  return solid;
}

// True when every row edge of every strip of `rows` rows (strips start at each row) lies
// on exactly the float the whole grid puts it on, so that a strip rasterizes its rows as
// the whole grid would. The rasterizer finds a row's edges as its height field's start
// plus row times cell size.
bool strips_match_whole(const rcConfig& cfg, int rows) {
  const float start = cfg.bmin[2];
  for (int first = 0; first < cfg.height; ++first) {
    const float strip_start = start + static_cast<float>(first) * cfg.cs;
    for (int row = 0; row <= rows && first + row <= cfg.height; ++row) {
      const float whole = start + static_cast<float>(first + row) * cfg.cs;
      const float strip = strip_start + static_cast<float>(row) * cfg.cs;
      if (whole != strip) {
        return false;
      }
    }
  }
  return true;
}

const char* compact_whole(rcContext& ctx, const MeshInput& input, const rcConfig& cfg,
                          rcCompactHeightfield& open) {
  Owned<rcHeightfield> solid = make_height_field(ctx, cfg, 0, cfg.height);
  if (!solid) {
    return "could not make the height field";
  }
  if (const char* error = fill_height_field(ctx, input, cfg, *solid)) {
    return error;
  }
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, open)) {
    return "could not compact the height field";
  }
  return nullptr;
}

// The compact height field of the whole grid, made a strip of rows at a time so that only
// one strip's height field lives at once (the whole grid's would cost more than the compact
// field itself). Each strip is rasterized with kStripMargin rows beyond each side, so its own
// rows see the neighbours the whole grid would give them; its rows' spans, and their links
// to neighbours (indices within a neighbouring column), are then as the whole grid's. Two
// passes: the first counts the spans, so that the compact field is allocated once.
const char* compact_by_strips(rcContext& ctx, const MeshInput& input, const rcConfig& cfg,
                              int rows_per_strip, rcCompactHeightfield& open) {
  const int w = cfg.width;
  const int h = cfg.height;
  struct Strip {
    Owned<rcHeightfield> solid;
    Owned<rcCompactHeightfield> compact;
    int first = 0;  // grid row of the strip's height field's row 0
  };
  const auto make_strip = [&](int r0, int r1, Strip& strip, bool compact) -> const char* {
    strip.first = std::max(0, r0 - kStripMargin);
    const int last = std::min(h, r1 + kStripMargin);
    strip.solid = make_height_field(ctx, cfg, strip.first, last - strip.first);
    if (!strip.solid) {
      return "could not make the height field";
    }
    if (const char* error = fill_height_field(ctx, input, cfg, *strip.solid)) {
      return error;
    }
    if (compact) {
      strip.compact.reset(rcAllocCompactHeightfield());
      if (!strip.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                       *strip.solid, *strip.compact)) {
        return "could not compact the height field";
      }
      strip.solid.reset();
    }
    return nullptr;
  };

  // First pass: the walkable spans of each strip's own rows.
  long long span_count = 0;
  for (int r0 = 0; r0 < h; r0 += rows_per_strip) {
    const int r1 = std::min(h, r0 + rows_per_strip);
    Strip strip;
    if (const char* error = make_strip(r0, r1, strip, false)) {
      return error;
    }
    for (int i = (r0 - strip.first) * w; i < (r1 - strip.first) * w; ++i) {
      for (const rcSpan* span = strip.solid->spans[i]; span; span = span->next) {
        span_count += span->area != RC_NULL_AREA ? 1 : 0;
      }
    }
  }
  if (span_count >= (1 << 24)) {
    return "too many spans for one mesh; raise cell_size";  // a cell's index has 24 bits
  }

  // The whole field as rcBuildCompactHeightfield lays it out.
  open.width = w;
  open.height = h;
  open.spanCount = static_cast<int>(span_count);
  open.walkableHeight = cfg.walkableHeight;
  open.walkableClimb = cfg.walkableClimb;
  open.maxRegions = 0;
  rcVcopy(open.bmin, cfg.bmin);
  rcVcopy(open.bmax, cfg.bmax);
  open.bmax[1] += static_cast<float>(cfg.walkableHeight) * cfg.ch;
  open.cs = cfg.cs;
  open.ch = cfg.ch;
  const auto cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  const auto spans = static_cast<std::size_t>(span_count);
  open.cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * cells, RC_ALLOC_PERM));
  open.spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * spans, RC_ALLOC_PERM));
  open.areas = static_cast<unsigned char*>(rcAlloc(spans, RC_ALLOC_PERM));
  if (!open.cells || (spans > 0 && (!open.spans || !open.areas))) {
    return "could not compact the height field";
  }
  std::memset(open.cells, 0, sizeof(rcCompactCell) * cells);

  // Second pass: each strip's own rows, copied in.
  unsigned int next = 0;
  for (int r0 = 0; r0 < h; r0 += rows_per_strip) {
    const int r1 = std::min(h, r0 + rows_per_strip);
    Strip strip;
    if (const char* error = make_strip(r0, r1, strip, true)) {
      return error;
    }
    const rcCompactHeightfield& part = *strip.compact;
    const int from = (r0 - strip.first) * w;
    const int to = (r1 - strip.first) * w;
    // Spans lie in cell order, so the strip's own rows hold those after the margin's.
    unsigned int base = 0;
    for (int i = 0; i < from; ++i) {
      base += part.cells[i].count;
    }
    unsigned int end = base;
    for (int i = from; i < to; ++i) {
      end += part.cells[i].count;
    }
    if (end > static_cast<unsigned int>(part.spanCount) || next + (end - base) > spans) {
      return "could not compact the height field";  // the passes disagree: never expected
    }
    unsigned int at = next;
    for (int i = from; i < to; ++i) {
      rcCompactCell cell = part.cells[i];
      // A cell with nothing in it keeps index 0, as in a field compacted whole.
      if (cell.count > 0 || cell.index != 0) {
        cell.index = at;
      }
      at += cell.count;
      open.cells[static_cast<std::size_t>(r0) * static_cast<std::size_t>(w) +
                 static_cast<std::size_t>(i - from)] = cell;
    }
    std::memcpy(open.spans + next, part.spans + base, sizeof(rcCompactSpan) * (end - base));
    std::memcpy(open.areas + next, part.areas + base, end - base);
    next += end - base;
  }
  if (next != spans) {
    return "could not compact the height field";
  }
  return nullptr;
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
  Owned<rcCompactHeightfield> open(rcAllocCompactHeightfield());
  if (!open) {
    return failure("could not compact the height field");
  }
  const bool by_strips = s.rows_per_pass > 0 && cfg.height > s.rows_per_pass &&
                         strips_match_whole(cfg, s.rows_per_pass + 2 * kStripMargin);
  if (const char* error = by_strips ? compact_by_strips(ctx, input, cfg, s.rows_per_pass, *open)
                                    : compact_whole(ctx, input, cfg, *open)) {
    return failure(error);
  }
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
  contours.reset();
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
  out.strips = by_strips ? (cfg.height + s.rows_per_pass - 1) / s.rows_per_pass : 1;
  dtFree(data);
  return out;
}

}  // namespace wb::nav_detail
