#pragma once
// The walkable mesh of the loaded scene, and the navigation agents that walk on it.
//
// Navigation builds one walkable mesh from the scene's Walkable surfaces minus its
// NavObstacle boxes (Recast), and answers queries on it (Detour). A scene that has a
// NavAgent when it has loaded gets its mesh then; any other scene gets it only when first
// needed (an agent appears, a NavAgent asks for a path, someone asks nearest_point or
// ensure_mesh), from the geometry as it stands at that moment, so a level where nothing
// walks never builds or reads one. A MovingObstacle alone does not ask for a mesh: only
// agents avoid it.
// Built meshes are kept in memory by a hash of their input geometry and settings, so
// loading the same level again does not build again; with a cache folder set
// (set_cache_folder) they are kept on disk too, so a later run loads them instead of building.
// Every frame, after the behaviours' per-frame hooks, it moves each live NavAgent along its path by
// the frame time, all of them together as one Detour crowd (separation and obstacle avoidance
// between agents and MovingObstacles); the crowd grows as agents join, so any number may walk.
//
// The mesh is a voxel approximation: it keeps about agent_radius plus one cell from walls
// and open edges, and its surface lies up to cell_height plus the detail error above the
// geometry. One mesh serves every agent. Build cost for a 200 × 200 level: bench/nav_bench.cpp.
//
// Main thread only. Installed once per world:
// world.add_system(std::make_unique<Navigation>(world)).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/files/cache_folder.hpp"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgentParams;

namespace wb {

class MovingObstacle;
class NavAgent;

// How the walkable mesh is built. Lengths in world units, angles in degrees.
struct NavSettings {
  float cell_size = 0.25f;    // horizontal grid step of the build [Limit: > 0]
  float cell_height = 0.05f;  // vertical grid step; surfaces come out up to this high [Limit: > 0]
  float agent_height = 2.0f;  // free height an agent needs above the ground
  float agent_radius = 0.4f;  // the mesh keeps this far from walls and obstacles
  float agent_max_climb = 0.5f;  // highest step an agent walks up
  float agent_max_slope = 45.0f;
  float edge_max_length = 12.0f;
  float edge_max_error = 1.3f;
  float region_min_size = 8.0f;          // in cells across; smaller islands are dropped
  float region_merge_size = 20.0f;       // in cells across
  float detail_sample_distance = 6.0f;   // in cells, between height samples [Limit: >= 1]
  float detail_sample_max_error = 1.0f;  // in cell heights
  // The grid is never finer than this many cells along a side; larger levels use a
  // coarser cell size.
  int max_cells_per_side = 2048;
  // The build rasterizes the level this many grid rows at a time, so that it never holds
  // the whole level's height field beside its compact form; 0: all at once. The mesh comes
  // out the same either way (it is not part of the cache key).
  int rows_per_pass = 64;
};

// What the last build did (tests, the console, benchmarks).
struct NavBuildInfo {
  std::uint64_t input_hash = 0;  // hash of geometry and settings; 0 when there was no input
  bool from_cache = false;       // the mesh was taken from memory or disk instead of built
  int polygons = 0;              // 0: no walkable mesh
  double build_ms = 0.0;         // time spent building (0 when from the cache)
  int strips = 0;                // strips of grid rows rasterized one at a time (0: not built)
};

class Navigation : public System {
 public:
  Stage stage() const override { return Stage::navigation; }
  // `world` must outlive the system (it owns it once added).
  explicit Navigation(World& world, NavSettings settings = {});
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Drops the old scene's mesh; builds the new one at once when the scene has agents.
  void on_scene_loaded(World& world) override;
  void on_frame(World& world, float frame_time) override;

  // Builds the walkable mesh again from the world's current Walkable and NavObstacle
  // components (a scene load does this by itself). Agents snap to the new mesh on their
  // next update and plan again to their destinations. False when there is nothing walkable.
  bool rebuild();
  // Builds the scene's walkable mesh now if it still waits to be built (a scene without
  // agents defers it); true when there is a mesh.
  bool ensure_mesh();
  // True while the loaded scene's mesh has not been built yet.
  bool mesh_pending() const { return mesh_pending_; }

  const NavSettings& settings() const { return settings_; }
  // Takes effect at the next build.
  void set_settings(const NavSettings& settings) { settings_ = settings; }
  const NavBuildInfo& last_build() const { return last_build_; }
  // Forgets the meshes kept in memory, so the next build really builds (benchmarks).
  void clear_cache() { cache_.clear(); }
  // Where built meshes are kept on disk (a cache folder, engine/nav/mesh_file.hpp); empty
  // (the start): in memory only. Files aside that a killed start left there are removed.
  void set_cache_folder(std::filesystem::path folder) {
    disk_ = CacheFolder(std::move(folder), "walkable meshes");
  }
  // Whether a mesh is built now (a pending one is not; ensure_mesh() builds it).
  bool has_mesh() const { return mesh_ != nullptr; }
  // The Detour mesh itself (nullptr without one), for a benchmark that runs a plain Detour
  // crowd on the same mesh. Valid until the next build.
  dtNavMesh* detour_mesh() const { return mesh_.get(); }

  // The point of the walkable mesh nearest to `p` (straight-line distance) that lies at
  // most `radius` away and on a polygon whose area type is in `area_mask` (bit i = area
  // type i; -1 = every area). nullopt when there is none. Builds a pending mesh first.
  std::optional<Vec3> nearest_point(const Vec3& p, float radius, int area_mask);

  // Changes with every build; agents compare it to know their polygons are stale.
  std::uint32_t mesh_generation() const { return generation_; }

  // Agents and obstacles in the crowd now, and how many it has room for before it grows.
  int crowd_size() const;
  int crowd_capacity() const { return static_cast<int>(crowd_members_.size()); }

  // The crowd settings agents walk with, for a benchmark that runs a plain Detour crowd
  // beside this one: avoidance quality on the crowd, and an agent's parameters.
  static void configure_crowd(dtCrowd& crowd);
  static dtCrowdAgentParams crowd_agent_params(float radius, float height, float speed);

 private:
  friend class NavAgent;
  friend class MovingObstacle;
  enum class MemberKind { agent, obstacle };
  struct CrowdMember {
    ComponentRef<Component> owner;  // empty: the slot is free
    MemberKind kind = MemberKind::agent;
  };

  // The query the agents share (nullptr without a mesh).
  dtNavMeshQuery* query() const { return query_.get(); }
  // The polygon nearest to `target` among those `filter` lets through, within the box of
  // half extents `reach` about it, and the point of it nearest to `target` (polygon 0:
  // none), as Detour's findNearestPoly finds them. Searched once a frame for each target,
  // reach and filter, however many agents chase the same target in that frame (a crowd of
  // hunters sets the player as its destination every frame). Needs a mesh.
  struct NearestPolygon {
    std::uint64_t polygon = 0;  // a dtPolyRef
    Vec3 point{0.0f};
  };
  NearestPolygon nearest_polygon(const Vec3& target, const Vec3& reach,
                                 const dtQueryFilter& filter);
  dtCrowd* crowd() const { return crowd_.get(); }
  // Changes whenever the crowd is made anew (a new mesh, more room): a member whose epoch
  // differs is no longer in it.
  std::uint32_t crowd_epoch() const { return crowd_epoch_; }
  // Adds `member` to the crowd at `position` (on the mesh); its slot, or -1 without a crowd.
  int join_crowd(Component& member, MemberKind kind, const Vec3& position,
                 const dtCrowdAgentParams& params);
  void leave_crowd(int slot);
  // The crowd's filter for an area mask (bit i = area type i); one per distinct mask.
  unsigned char filter_type(int area_mask);
  void make_crowd(int capacity);
  // Frees the slots of removed members and of members whose objects are hidden.
  void sweep_crowd();

  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };
  struct CacheEntry {
    std::uint64_t hash;
    std::shared_ptr<const std::vector<unsigned char>> data;
    int polygons;
  };

  bool install_mesh(const std::vector<unsigned char>& data);
  // Forgets the mesh, the query and the crowd (agents join the next crowd anew).
  void drop_mesh();

  World& world_;
  NavSettings settings_;
  NavBuildInfo last_build_;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<CrowdMember> crowd_members_;  // by crowd slot
  std::uint32_t crowd_epoch_ = 1;
  std::vector<int> filter_masks_;  // area mask of each crowd filter in use
  std::uint32_t generation_ = 1;
  bool mesh_pending_ = false;
  std::vector<CacheEntry> cache_;  // most recently used last

  // This frame's searches of nearest_polygon, with what each was asked.
  struct PolygonSearch {
    Vec3 target;
    Vec3 reach;
    unsigned short include;
    unsigned short exclude;
    NearestPolygon found;
  };
  static constexpr std::size_t kPolygonSearches = 8;
  PolygonSearch polygon_searches_[kPolygonSearches];
  std::size_t polygon_search_count_ = 0;
  std::size_t polygon_search_next_ = 0;     // the one replaced when all are in use
  std::uint64_t polygon_search_frame_ = 0;  // the world's frame they were made in
  std::uint32_t polygon_search_mesh_ = 0;   // the mesh generation they were made on
  CacheFolder disk_;
};

}  // namespace wb
