#pragma once
// The walkable-mesh cache on disk: one file per mesh, named by the hash of its input
// geometry and build settings, so a level whose geometry is unchanged loads its mesh instead
// of building it. A file is checked before use (its mark, the hash it claims, its length and
// a checksum of the mesh data); one that fails any check is ignored and built again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace wb {

struct MeshFile {
  std::vector<unsigned char> data;  // the Detour mesh data as built
  int polygons = 0;
};

// The cache file of `hash` in `folder`.
std::filesystem::path mesh_file_path(const std::filesystem::path& folder, std::uint64_t hash);
// The mesh stored for `hash`; nullopt when there is no file or it fails a check.
std::optional<MeshFile> read_mesh_file(const std::filesystem::path& folder, std::uint64_t hash);
// Stores the mesh for `hash` (written aside and renamed into place, so a reader never sees
// half a file). False when the folder cannot be written; the cache is then only in memory.
bool write_mesh_file(const std::filesystem::path& folder, std::uint64_t hash, const MeshFile& mesh);

}  // namespace wb
