#include "engine/nav/mesh_file.hpp"

#include <DetourNavMesh.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/core/fnv1a.hpp"

namespace wb {
namespace {

constexpr std::array<char, 8> kMark = {'W', 'B', 'W', 'A', 'L', 'K', '0', '2'};

// The file: this header, then the mesh data. The checksum covers everything but itself.
struct Header {
  std::array<char, 8> mark;
  std::uint64_t hash;
  std::uint64_t size;
  std::uint64_t checksum;
  std::int64_t polygons;
};
static_assert(sizeof(Header) == 40, "the file's header has no padding");

std::uint64_t checksum_of(Header header, const unsigned char* data, std::size_t size) {
  header.checksum = 0;
  const std::uint64_t h =
      fnv1a(std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
  return fnv1a(std::string_view(reinterpret_cast<const char*>(data), size), h);
}

// --- the structure of a Detour tile ---------------------------------------------------------

// Counts beyond this are no mesh of ours (and keep every size below within 64 bits).
constexpr long long kMaxCount = 1 << 24;

// No coordinate of a level comes near this; within it, Detour's squared distances stay far
// from a float's end (past it they become infinite, and its nearest-point search then finds
// nothing and reads through a null pointer).
constexpr float kFarthest = 1e6f;

// No level's ground is narrower than this. Detour's queries visit every tile place their box
// covers, by the tile's width: a sliver of a tile would make one query millions of visits.
constexpr float kNarrowest = 1.0f;

bool near(float v) {
  return v >= -kFarthest && v <= kFarthest;  // false for NaN too
}

// `count` floats at `at`, read one by one (the data need not be aligned for floats).
bool all_near(const unsigned char* at, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    float v = 0.0f;
    std::memcpy(&v, at + i * sizeof v, sizeof v);
    if (!near(v)) {
      return false;
    }
  }
  return true;
}

// Where each of a tile's arrays starts, laid out as Detour lays them out after the header.
struct Layout {
  std::size_t verts, polys, links, detail_meshes, detail_verts, detail_tris, bv_tree, off_mesh, end;
};

std::optional<Layout> layout_of(const dtMeshHeader& h) {
  const long long counts[] = {h.vertCount,       h.polyCount,       h.maxLinkCount,
                              h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                              h.bvNodeCount,     h.offMeshConCount};
  for (long long c : counts) {
    if (c < 0 || c > kMaxCount) {
      return std::nullopt;
    }
  }
  // Each array padded to four bytes, as dtCreateNavMeshData writes it (dtAlign4).
  auto size = [](std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; };
  auto count = [](int c) { return static_cast<std::size_t>(c); };
  Layout at{};
  at.verts = size(sizeof(dtMeshHeader));
  at.polys = at.verts + size(sizeof(float) * 3 * count(h.vertCount));
  at.links = at.polys + size(sizeof(dtPoly) * count(h.polyCount));
  at.detail_meshes = at.links + size(sizeof(dtLink) * count(h.maxLinkCount));
  at.detail_verts = at.detail_meshes + size(sizeof(dtPolyDetail) * count(h.detailMeshCount));
  at.detail_tris = at.detail_verts + size(sizeof(float) * 3 * count(h.detailVertCount));
  at.bv_tree = at.detail_tris + size(4 * count(h.detailTriCount));
  at.off_mesh = at.bv_tree + size(sizeof(dtBVNode) * count(h.bvNodeCount));
  at.end = at.off_mesh + size(sizeof(dtOffMeshConnection) * count(h.offMeshConCount));
  return at;
}

// Whether `count` vertices at `at` lie on the tile (within a cell of its edges), as the
// builder makes them.
bool inside_tile(const dtMeshHeader& h, const unsigned char* at, std::size_t count) {
  const float cell = 1.0f / h.bvQuantFactor;
  for (std::size_t i = 0; i < count; ++i) {
    float v[3];
    std::memcpy(v, at + i * sizeof v, sizeof v);
    if (v[0] < h.bmin[0] - cell || v[0] > h.bmax[0] + cell || v[2] < h.bmin[2] - cell ||
        v[2] > h.bmax[2] + cell) {
      return false;
    }
  }
  return true;
}

bool header_is_sound(const dtMeshHeader& h, int polygons) {
  // One tile at the origin, as our builder makes it, with no off-mesh connections (it makes
  // none) and at least one link (Detour writes the last link of the list it frees).
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.x != 0 || h.y != 0 ||
      h.layer != 0 || h.polyCount != polygons || h.polyCount < 1 || h.vertCount < 3 ||
      h.vertCount > 0xffff || h.maxLinkCount < 1 || h.detailMeshCount != h.polyCount ||
      h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) {
    return false;
  }
  for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1],
                  h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2]}) {
    if (!near(v)) {
      return false;
    }
  }
  // The tile's width and depth divide positions into tile places; its tree's quantisation
  // (one over the build's cell size) multiplies them.
  return h.bvQuantFactor >= 1e-2f && h.bvQuantFactor <= 1e3f &&
         h.bmax[0] - h.bmin[0] >= kNarrowest && h.bmax[1] >= h.bmin[1] &&
         h.bmax[2] - h.bmin[2] >= kNarrowest;
}

// The elements of one of the tile's arrays, copied out (the data need not be aligned).
template <typename T>
std::vector<T> elements(const unsigned char* at, int count) {
  std::vector<T> out(static_cast<std::size_t>(count));
  if (!out.empty()) {
    std::memcpy(out.data(), at, out.size() * sizeof(T));
  }
  return out;
}

// Every polygon a ground polygon of 3 to 6 corners among the tile's vertices, convex and
// turning one way on the ground (Detour's ray and edge tests assume it), not degenerate.
bool polygons_are_sound(const dtMeshHeader& h, const std::vector<dtPoly>& polys,
                        const std::vector<float>& verts) {
  int winding = 0;
  for (const dtPoly& poly : polys) {
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 ||
        poly.vertCount > DT_VERTS_PER_POLYGON) {
      return false;
    }
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) {
        return false;
      }
    }
    double area = 0.0;
    for (int j = 0; j < poly.vertCount; ++j) {
      const float* a = &verts[3 * std::size_t(poly.verts[j])];
      const float* b = &verts[3 * std::size_t(poly.verts[(j + 1) % poly.vertCount])];
      const float* c = &verts[3 * std::size_t(poly.verts[(j + 2) % poly.vertCount])];
      const double turn = (double(b[0]) - a[0]) * (double(c[2]) - a[2]) -
                          (double(c[0]) - a[0]) * (double(b[2]) - a[2]);
      const int sign = (turn > 0) - (turn < 0);
      if (sign != 0 && winding != 0 && sign != winding) {
        return false;
      }
      winding = winding != 0 ? winding : sign;
      area += double(a[0]) * b[2] - double(b[0]) * a[2];
    }
    if (area == 0.0) {
      return false;
    }
  }
  return true;
}

// Every neighbour names another polygon that names this one back across the same edge, run
// the other way: Detour walks a ray or a path across these links, and links that disagree
// walk it round in circles. (One tile has no neighbours beyond its edges.)
bool neighbours_agree(const std::vector<dtPoly>& polys) {
  const int count = static_cast<int>(polys.size());
  for (int i = 0; i < count; ++i) {
    const dtPoly& poly = polys[static_cast<std::size_t>(i)];
    for (int j = 0; j < poly.vertCount; ++j) {
      const unsigned nei = poly.neis[j];
      if (nei == 0) {
        continue;
      }
      if ((nei & DT_EXT_LINK) || nei > static_cast<unsigned>(count) ||
          static_cast<int>(nei) - 1 == i) {
        return false;
      }
      const dtPoly& other = polys[nei - 1];
      const unsigned short from = poly.verts[j];
      const unsigned short to = poly.verts[(j + 1) % poly.vertCount];
      bool back = false;
      for (int k = 0; k < other.vertCount && !back; ++k) {
        back = other.neis[k] == i + 1 && other.verts[k] == to &&
               other.verts[(k + 1) % other.vertCount] == from;
      }
      if (!back) {
        return false;
      }
    }
  }
  return true;
}

// Every polygon has triangles of its own, among its corners and its detail mesh's vertices,
// one of them on its boundary: Detour's nearest-point search measures to the closest
// boundary edge, and reads through a null pointer when there is none.
bool detail_is_sound(const dtMeshHeader& h, const std::vector<dtPoly>& polys,
                     const std::vector<dtPolyDetail>& details, const unsigned char* tris) {
  for (std::size_t i = 0; i < polys.size(); ++i) {
    const dtPolyDetail& detail = details[i];
    if (static_cast<long long>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        detail.triCount < 1 ||
        static_cast<long long>(detail.triBase) + detail.triCount > h.detailTriCount) {
      return false;
    }
    const unsigned corners = static_cast<unsigned>(polys[i].vertCount) + detail.vertCount;
    bool on_boundary = false;
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const unsigned char* tri = tris + 4 * (std::size_t{detail.triBase} + t);
      if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
        return false;
      }
      for (int edge = 0; edge < 3; ++edge) {
        on_boundary =
            on_boundary || (dtGetDetailTriEdgeFlags(tri[3], edge) & DT_DETAIL_EDGE_BOUNDARY);
      }
    }
    if (!on_boundary) {
      return false;
    }
  }
  return true;
}

// A leaf names a polygon; any other node how far on its subtree ends, inside the tree.
bool tree_is_sound(const dtMeshHeader& h, const std::vector<dtBVNode>& nodes) {
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int index = nodes[static_cast<std::size_t>(i)].i;
    if (index >= 0 ? index >= h.polyCount : index < -(h.bvNodeCount - i)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool mesh_data_is_sound(const unsigned char* data, std::size_t size, int polygons) {
  if (size < sizeof(dtMeshHeader)) {
    return false;
  }
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (!header_is_sound(h, polygons)) {
    return false;
  }
  const std::optional<Layout> at = layout_of(h);
  if (!at || at->end != size) {
    return false;
  }
  if (!all_near(data + at->verts, 3 * std::size_t(h.vertCount)) ||
      !all_near(data + at->detail_verts, 3 * std::size_t(h.detailVertCount)) ||
      !inside_tile(h, data + at->verts, std::size_t(h.vertCount))) {
    return false;
  }
  const std::vector<float> verts = elements<float>(data + at->verts, 3 * h.vertCount);
  const std::vector<dtPoly> polys = elements<dtPoly>(data + at->polys, h.polyCount);
  return polygons_are_sound(h, polys, verts) && neighbours_agree(polys) &&
         detail_is_sound(h, polys, elements<dtPolyDetail>(data + at->detail_meshes, h.polyCount),
                         data + at->detail_tris) &&
         tree_is_sound(h, elements<dtBVNode>(data + at->bv_tree, h.bvNodeCount));
}

std::string mesh_file_name(std::uint64_t hash) {
  char name[40];
  std::snprintf(name, sizeof name, "walkable-%016llx.mesh", static_cast<unsigned long long>(hash));
  return name;
}

std::string encode_mesh_file(std::uint64_t hash, const MeshFile& mesh) {
  Header header{kMark, hash, mesh.data.size(), 0, mesh.polygons};
  header.checksum = checksum_of(header, mesh.data.data(), mesh.data.size());
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(mesh.data.data()), mesh.data.size());
  return bytes;
}

std::optional<MeshFile> decode_mesh_file(std::string_view bytes, std::uint64_t hash) {
  if (bytes.size() < sizeof(Header) || bytes.size() > kMaxMeshFileBytes) {
    return std::nullopt;
  }
  Header header;
  std::memcpy(&header, bytes.data(), sizeof header);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof header;
  const std::size_t size = bytes.size() - sizeof header;
  if (header.mark != kMark || header.hash != hash || header.size != size || header.polygons <= 0 ||
      header.polygons > kMaxCount || header.checksum != checksum_of(header, data, size) ||
      !mesh_data_is_sound(data, size, static_cast<int>(header.polygons))) {
    return std::nullopt;
  }
  return MeshFile{std::vector<unsigned char>(data, data + size), static_cast<int>(header.polygons)};
}

}  // namespace wb
