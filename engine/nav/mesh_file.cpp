#include "engine/nav/mesh_file.hpp"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace wb {
namespace {

constexpr std::array<char, 8> kMark = {'W', 'B', 'W', 'A', 'L', 'K', '0', '1'};
// Far larger than any level's mesh: a length past it marks a damaged file.
constexpr std::uint64_t kMaxData = 64u << 20;

struct Header {
  std::array<char, 8> mark;
  std::uint64_t hash;
  std::uint64_t size;
  std::uint64_t checksum;
  std::int64_t polygons;
};

std::uint64_t checksum_of(const std::vector<unsigned char>& data) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char byte : data) {
    h = (h ^ byte) * 1099511628211ull;
  }
  return h;
}

}  // namespace

std::filesystem::path mesh_file_path(const std::filesystem::path& folder, std::uint64_t hash) {
  char name[40];
  std::snprintf(name, sizeof name, "walkable-%016llx.mesh", static_cast<unsigned long long>(hash));
  return folder / name;
}

std::optional<MeshFile> read_mesh_file(const std::filesystem::path& folder, std::uint64_t hash) {
  std::ifstream in(mesh_file_path(folder, hash), std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.mark != kMark ||
      header.hash != hash || header.size == 0 || header.size > kMaxData || header.polygons <= 0) {
    return std::nullopt;
  }
  MeshFile mesh;
  mesh.data.resize(static_cast<std::size_t>(header.size));
  if (!in.read(reinterpret_cast<char*>(mesh.data.data()),
               static_cast<std::streamsize>(mesh.data.size())) ||
      in.peek() != std::ifstream::traits_type::eof() || checksum_of(mesh.data) != header.checksum) {
    return std::nullopt;
  }
  mesh.polygons = static_cast<int>(header.polygons);
  return mesh;
}

bool write_mesh_file(const std::filesystem::path& folder, std::uint64_t hash,
                     const MeshFile& mesh) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path target = mesh_file_path(folder, hash);
  std::filesystem::path aside = target;
  aside += ".part";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    const Header header{kMark, hash, mesh.data.size(), checksum_of(mesh.data), mesh.polygons};
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(mesh.data.data()),
              static_cast<std::streamsize>(mesh.data.size()));
    if (!out.flush()) {
      std::filesystem::remove(aside, error);
      return false;
    }
  }
  std::filesystem::rename(aside, target, error);
  return !error;
}

}  // namespace wb
