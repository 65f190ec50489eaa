// libFuzzer target for the walkable-mesh cache reader: any bytes as a mesh file, which must
// be refused or, once accepted, be a mesh Detour takes and answers queries on without a
// fault. The first byte chooses what the rest is: the whole file as found on disk (its mark,
// header and checksum as they are), or Detour mesh data in a file sealed as our writer seals
// it, as a forger would, so that the fuzzer works on the mesh's own structure checks behind
// the checksum.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   ./build/fuzz/fuzz/mesh_file_fuzz fuzz/corpus/mesh_file -max_total_time=60

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/nav/mesh_file.hpp"

namespace {

// Detour's objects, freed by Detour's own calls.
struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

float fixed_random() {
  return 0.37f;
}

// What the game does with a mesh: install it, find points and paths on it, walk agents.
void use(const wb::MeshFile& file) {
  auto* copy = static_cast<unsigned char*>(dtAlloc(file.data.size(), DT_ALLOC_PERM));
  if (!copy) {
    return;
  }
  std::memcpy(copy, file.data.data(), file.data.size());
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  if (dtStatusFailed(mesh->init(copy, static_cast<int>(file.data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);
    return;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (dtStatusFailed(query->init(mesh.get(), 256))) {
    return;
  }
  dtMeshHeader header;
  std::memcpy(&header, file.data.data(), sizeof header);
  const float lo[3] = {header.bmin[0], header.bmin[1], header.bmin[2]};
  const float hi[3] = {header.bmax[0], header.bmax[1], header.bmax[2]};
  const float mid[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  const float extents[3] = {(hi[0] - lo[0]) / 2 + 1, (hi[1] - lo[1]) / 2 + 1,
                            (hi[2] - lo[2]) / 2 + 1};
  dtQueryFilter filter;
  dtPolyRef from = 0, to = 0;
  float from_at[3], to_at[3];
  query->findNearestPoly(lo, extents, &filter, &from, from_at);
  query->findNearestPoly(hi, extents, &filter, &to, to_at);
  dtPolyRef random = 0;
  float random_at[3];
  query->findRandomPoint(&filter, fixed_random, &random, random_at);
  if (!from || !to) {
    return;
  }
  dtPolyRef path[64];
  int count = 0;
  query->findPath(from, to, from_at, to_at, &filter, path, &count, 64);
  float straight[64 * 3];
  int corners = 0;
  query->findStraightPath(from_at, to_at, path, count, straight, nullptr, nullptr, &corners, 64);
  float t = 0, normal[3];
  query->raycast(from, from_at, mid, &filter, &t, normal, path, &count, 64);
  float closest[3], height = 0;
  query->closestPointOnPoly(to, mid, closest, nullptr);
  query->getPolyHeight(from, from_at, &height);
  float moved[3];
  dtPolyRef visited[16];
  int visited_count = 0;
  query->moveAlongSurface(from, from_at, to_at, &filter, moved, visited, &visited_count, 16);

  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  if (!crowd->init(4, 0.6f, mesh.get())) {
    return;
  }
  dtCrowdAgentParams params{};
  params.radius = 0.4f;
  params.height = 1.8f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.5f;
  params.collisionQueryRange = 2.4f;
  params.pathOptimizationRange = 12.0f;
  params.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  const int agent = crowd->addAgent(from_at, &params);
  if (agent >= 0) {
    crowd->requestMoveTarget(agent, to, to_at);
    for (int step = 0; step < 8; ++step) {
      crowd->update(1.0f / 60.0f, nullptr);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const bool sealed = (data[0] & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::uint64_t hash = 0x5eed;
  if (sealed) {
    wb::MeshFile forged;
    forged.data.assign(bytes.begin(), bytes.end());
    // The polygon count our header claims: what the mesh data's own header says.
    if (bytes.size() >= sizeof(dtMeshHeader)) {
      dtMeshHeader header;
      std::memcpy(&header, bytes.data(), sizeof header);
      forged.polygons = header.polyCount;
    }
    bytes = wb::encode_mesh_file(hash, forged);
  } else if (bytes.size() >= 16) {
    std::memcpy(&hash, bytes.data() + 8, sizeof hash);  // the geometry it claims
  }
  if (std::optional<wb::MeshFile> mesh = wb::decode_mesh_file(bytes, hash)) {
    use(*mesh);
  }
  return 0;
}
