#pragma once
// The walkable-mesh cache: one file per mesh in a cache folder (engine/files/cache_folder.hpp),
// named by the hash of its input geometry and build settings, so a level whose geometry is
// unchanged loads its mesh instead of building it.
//
// A file is used only when everything in it agrees: its mark and version, the geometry hash
// it was made from, its length, a checksum over the whole of it (header and mesh), and the
// mesh data's own structure as Detour reads it (mesh_data_is_sound). Anything else is
// ignored, and the mesh built again, so that no file, damaged or made for other geometry,
// reaches Detour.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

struct MeshFile {
  std::vector<unsigned char> data;  // the Detour mesh data as built
  int polygons = 0;
};

// The largest mesh file read: far more than any level's mesh.
inline constexpr std::uint64_t kMaxMeshFileBytes = 64u << 20;

// The file's name in its cache folder: "walkable-<hash>.mesh".
std::string mesh_file_name(std::uint64_t hash);
// The file's bytes for the mesh built from the geometry of `hash`.
std::string encode_mesh_file(std::uint64_t hash, const MeshFile& mesh);
// The mesh in a file's bytes; nullopt when any check fails, or it was made for other geometry.
std::optional<MeshFile> decode_mesh_file(std::string_view bytes, std::uint64_t hash);

// Whether Detour may be given this data as a single-tile mesh of `polygons` polygons: its
// header is Detour's (magic and version) for one tile at the origin, every count fits the
// data's exact size, every index (polygon vertices and neighbours, detail meshes and
// triangles, bounding-volume tree) points inside its array, every polygon has triangles on
// its boundary, and every number is finite and of a level's size (within a million units).
bool mesh_data_is_sound(const unsigned char* data, std::size_t size, int polygons);

}  // namespace wb
