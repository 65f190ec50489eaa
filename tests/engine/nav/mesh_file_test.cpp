// The walkable-mesh cache on disk: a second run loads the mesh its geometry's hash names,
// and no file that is damaged, made for other geometry or crafted reaches Detour.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/nav/mesh_file.hpp"
#include "nav_world.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

// A file that is missing or empty gives an empty string, not an error, so a check that decoding
// fails passes for it as well. Tests that need the file to exist check that apart.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out before the next line reads the file.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test gets a folder of its own, so the first build in a test finds nothing kept there. The
// two runs below share no world; what passes between them is the file in this folder.
class MeshFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it picked over the X's, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/wb_mesh_file_XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The hash alone decides the name, so a test can find, damage or replace the very file that a
  // later run over the same geometry will look for.
  fs::path file_of(std::uint64_t hash) const { return folder_ / mesh_file_name(hash); }

  // A run over a floor with a box on it, keeping its mesh in the folder; its geometry hash.
  std::uint64_t build_and_keep() {
    NavWorld first;
    // The folder has to be set before rebuild(), which is the call that stores the mesh. The world
    // is gone when this method returns, so the later run has just the file to go by.
    first.nav.set_cache_folder(folder_);
    lay_out(first);
    EXPECT_TRUE(first.nav.rebuild());
    EXPECT_FALSE(first.nav.last_build().from_cache);
    return first.nav.last_build().input_hash;
  }
  // Both runs lay out their level here, because the second finds the first one's file only if its
  // geometry gives the same hash. The box spans x 2..4 and z 2..4 and stands on the floor, its top
  // at 1.
  static void lay_out(NavWorld& w) {
    w.ground({0, 0, 0}, {20, 0, 20}, 0);
    w.block({3, 0.5f, 3}, {2, 1, 2});
  }
  // A later run of the same level: whether it loaded the kept mesh, and whether its mesh
  // answers as the built one does.
  bool second_run_loads() {
    NavWorld second;
    second.nav.set_cache_folder(folder_);
    lay_out(second);
    EXPECT_TRUE(second.nav.rebuild());
    // The point lies on open floor, away from the box. It is asked for whether the mesh was loaded
    // or built, so a refused file must still leave a working mesh behind.
    EXPECT_TRUE(second.nav.nearest_point({-5, 0, -6}, 0.5f, -1).has_value());
    return second.nav.last_build().from_cache;
  }

  fs::path folder_;
};

TEST_F(MeshFileTest, ASecondRunLoadsTheStoredMeshInsteadOfBuilding) {
  const std::uint64_t hash = build_and_keep();
  ASSERT_TRUE(fs::exists(file_of(hash)));
  EXPECT_TRUE(second_run_loads());
}

TEST_F(MeshFileTest, OtherGeometryIsBuiltAndKeptBesideIt) {
  NavWorld t;
  t.nav.set_cache_folder(folder_);
  t.ground({0, 0, 0}, {20, 0, 20}, 0);
  ASSERT_TRUE(t.nav.rebuild());
  const std::uint64_t first = t.nav.last_build().input_hash;
  t.obstacle({0, 1, 0}, {2, 2, 2});
  // The same world is built twice with an obstacle added in between. The second build must take a
  // new hash and so a new file name, and must leave the first file where it is.
  ASSERT_TRUE(t.nav.rebuild());
  EXPECT_FALSE(t.nav.last_build().from_cache);
  EXPECT_NE(t.nav.last_build().input_hash, first);
  EXPECT_TRUE(fs::exists(file_of(first)));
  EXPECT_TRUE(fs::exists(file_of(t.nav.last_build().input_hash)));
}

// --- files damaged by accident: a byte, a length, another mark -----------------------------

struct Damage {
  // Becomes the end of the test's name, so it has to be unique in its list and made of letters,
  // digits and underscores.
  const char* name;
  std::function<void(const fs::path& file)> apply;
};

class DamagedMeshFile : public MeshFileTest, public ::testing::WithParamInterface<Damage> {};

// The damaged file is first given to the decoder directly, then left for a whole run to find. That
// run builds the same geometry, so it stores its mesh under the same hash and replaces the damaged
// file, which the last line reads back.
TEST_P(DamagedMeshFile, IsRefusedAndTheMeshBuiltAgain) {
  const std::uint64_t hash = build_and_keep();
  GetParam().apply(file_of(hash));
  EXPECT_FALSE(decode_mesh_file(read_bytes(file_of(hash)), hash).has_value());
  EXPECT_FALSE(second_run_loads());
  EXPECT_TRUE(decode_mesh_file(read_bytes(file_of(hash)), hash).has_value()) << "written again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMeshFile,
    ::testing::Values(
        Damage{"flipped_mesh_byte",
               [](const fs::path& f) {
                 std::string b = read_bytes(f);
                 // XOR with a value other than zero changes the byte whatever it held, where
                 // writing a fixed value might leave it as it was.
                 b.back() = static_cast<char>(b.back() ^ 0x5a);
                 write_bytes(f, b);
               }},
        Damage{"flipped_header_byte",
               [](const fs::path& f) {
                 std::string b = read_bytes(f);
                 b[32] = static_cast<char>(b[32] ^ 0x01);  // the polygon count of our header
                 write_bytes(f, b);
               }},
        Damage{"cut_in_half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        Damage{"extra_byte", [](const fs::path& f) { write_bytes(f, read_bytes(f) + "x"); }},
        Damage{"wrong_mark",
               [](const fs::path& f) {
                 std::string b = read_bytes(f);
                 b[0] = 'X';
                 write_bytes(f, b);
               }},
        Damage{"empty", [](const fs::path& f) { write_bytes(f, ""); }}),
    [](const auto& param) { return std::string(param.param.name); });

// A level's mesh copied under another level's name with the geometry hash in its header
// rewritten: the checksum covers the header too, so the other level builds its own mesh.
TEST_F(MeshFileTest, AMeshCopiedUnderAnotherLevelsNameIsRefused) {
  const std::uint64_t hash = build_and_keep();
  // Flipping some bits makes a hash sure to differ from the real one.
  const std::uint64_t other = hash ^ 0x1234;
  std::string bytes = read_bytes(file_of(hash));
  std::memcpy(bytes.data() + 8, &other, sizeof other);  // the header's geometry hash
  write_bytes(file_of(other), bytes);
  // Here the hash in the header agrees with the one asked for, so a comparison of hashes alone
  // would let the file through. The next line is the opposite case: an untouched file, asked for
  // under the wrong hash.
  EXPECT_FALSE(decode_mesh_file(bytes, other).has_value());
  EXPECT_FALSE(decode_mesh_file(read_bytes(file_of(hash)), other).has_value());
}

// --- files crafted whole, checksum and all: the mesh data's own structure decides ---------

// A tile's parts as Detour lays them out (the arrays after its header, each padded to four
// bytes), for the crafts below to change.
struct Tile {
  // Keeps a reference to the caller's bytes but a copy of the header. A change to h reaches the
  // bytes only through put_header(), while the offsets below follow h at once: after a count is
  // changed, they no longer describe the bytes as they were laid out.
  explicit Tile(std::vector<unsigned char>& d) : data(d) { std::memcpy(&h, d.data(), sizeof h); }
  std::vector<unsigned char>& data;
  dtMeshHeader h{};

  // Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
  static std::size_t pad(std::size_t n) { return (n + 3) & ~std::size_t{3}; }
  std::size_t verts() const { return pad(sizeof(dtMeshHeader)); }
  // A vertex is three floats, 12 bytes. Each offset is the one before it plus the padded size of
  // that array, so one wrong count shifts every array behind it.
  std::size_t polys() const { return verts() + pad(12 * std::size_t(h.vertCount)); }
  std::size_t links() const { return polys() + pad(sizeof(dtPoly) * std::size_t(h.polyCount)); }
  std::size_t details() const {
    return links() + pad(sizeof(dtLink) * std::size_t(h.maxLinkCount));
  }
  std::size_t detail_verts() const {
    return details() + pad(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
  }
  std::size_t detail_tris() const {
    return detail_verts() + pad(12 * std::size_t(h.detailVertCount));
  }
  // A detail triangle takes four bytes: three corner indices and one byte of edge flags.
  std::size_t bv_tree() const { return detail_tris() + pad(4 * std::size_t(h.detailTriCount)); }

  // Copies the value out, since the byte vector holds no objects of these types to refer to. A
  // changed copy has to go back through put() at the same offset.
  template <typename T>
  T get(std::size_t at) const {
    T v;
    std::memcpy(&v, data.data() + at, sizeof v);
    return v;
  }
  template <typename T>
  void put(std::size_t at, const T& v) {
    std::memcpy(data.data() + at, &v, sizeof v);
  }
  void put_header() { put(0, h); }
};

struct Craft {
  const char* name;
  // Changes a decoded mesh in place. It must leave it unsound, since the test checks that before
  // it writes the file.
  std::function<void(MeshFile& mesh)> apply;
};

class CraftedMeshFile : public MeshFileTest, public ::testing::WithParamInterface<Craft> {};

TEST_P(CraftedMeshFile, NeverReachesDetourAndTheMeshIsBuiltAgain) {
  const std::uint64_t hash = build_and_keep();
  std::optional<MeshFile> mesh = decode_mesh_file(read_bytes(file_of(hash)), hash);
  ASSERT_TRUE(mesh.has_value());
  // The mesh has to pass before it is changed; otherwise the refusal below could have a cause
  // other than the craft.
  ASSERT_TRUE(mesh_data_is_sound(mesh->data.data(), mesh->data.size(), mesh->polygons));
  GetParam().apply(*mesh);
  EXPECT_FALSE(mesh_data_is_sound(mesh->data.data(), mesh->data.size(), mesh->polygons));
  // Encoding the changed mesh gives it a matching hash and checksum, so the checks that stop the
  // damaged files above do not stop this one.
  write_bytes(file_of(hash), encode_mesh_file(hash, *mesh));  // sealed as our writer seals
  EXPECT_FALSE(second_run_loads());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedMeshFile,
    ::testing::Values(
        // The report: a polygon count raised in both headers made Detour write past the data.
        Craft{"more_polygons_claimed",
              [](MeshFile& m) {
                Tile tile(m.data);
                // The three counts and the polygon count outside the tile rise together, so they
                // still agree with one another. The data does not grow, so the arrays they
                // describe no longer fit in it.
                ++tile.h.polyCount;
                ++tile.h.offMeshBase;
                ++tile.h.detailMeshCount;
                tile.put_header();
                ++m.polygons;
              }},
        Craft{"fewer_vertices_claimed",
              [](MeshFile& m) {
                Tile tile(m.data);
                // The counts now describe 12 bytes less than there are, and each array after the
                // vertices would be read 12 bytes too early.
                tile.h.vertCount -= 1;
                tile.put_header();
              }},
        Craft{"no_links",
              [](MeshFile& m) {
                Tile tile(m.data);
                // Both ends are taken before the count is cleared, since details() depends on it
                // and would then equal links(). With the bytes cut out as well, the size fits the
                // counts and only the lack of links is wrong.
                const auto from = static_cast<std::ptrdiff_t>(tile.links());
                const auto to = static_cast<std::ptrdiff_t>(tile.details());
                tile.h.maxLinkCount = 0;
                tile.put_header();
                m.data.erase(m.data.begin() + from, m.data.begin() + to);
              }},
        Craft{"a_vertex_past_the_vertices",
              [](MeshFile& m) {
                Tile tile(m.data);
                auto poly = tile.get<dtPoly>(tile.polys());
                // Indices run from 0 to vertCount - 1, so this is the first one out of range.
                poly.verts[1] = static_cast<unsigned short>(tile.h.vertCount);
                tile.put(tile.polys(), poly);
              }},
        Craft{"a_neighbour_past_the_polygons",
              [](MeshFile& m) {
                Tile tile(m.data);
                auto poly = tile.get<dtPoly>(tile.polys());
                // Detour stores a neighbour as its index plus one, with 0 for none. With 6
                // polygons, 6 names the last of them and 7 is the first value out of range.
                poly.neis[0] = static_cast<unsigned short>(tile.h.polyCount + 1);
                tile.put(tile.polys(), poly);
              }},
        // Found by the fuzzer: links that do not lead back walk a ray round in circles.
        Craft{"a_neighbour_that_does_not_lead_back",
              [](MeshFile& m) {
                Tile tile(m.data);
                for (int i = 0; i < tile.h.polyCount; ++i) {
                  const std::size_t at = tile.polys() + sizeof(dtPoly) * std::size_t(i);
                  auto poly = tile.get<dtPoly>(at);
                  for (int j = 0; j < poly.vertCount; ++j) {
                    // The first edge with a neighbour is enough. The index stays in range, so a
                    // range check alone would accept it.
                    if (poly.neis[j] != 0) {
                      poly.neis[j] = static_cast<unsigned short>(i + 1);  // itself
                      tile.put(at, poly);
                      return;
                    }
                  }
                }
              }},
        Craft{"a_polygon_turning_both_ways",
              [](MeshFile& m) {
                Tile tile(m.data);
                auto poly = tile.get<dtPoly>(tile.polys());
                // Corners 0, 1, 2, 3 become 1, 0, 2, 3, an outline that crosses itself.
                std::swap(poly.verts[0], poly.verts[1]);
                if (poly.vertCount == 3) {  // a triangle turns one way whatever its order
                  // A triangle a, b, c becomes b, a, c, a: it turns one way at the first a and the
                  // other way at the second. The indices are all valid, so just the shape is
                  // wrong.
                  poly.vertCount = 4;
                  poly.verts[3] = poly.verts[1];
                }
                tile.put(tile.polys(), poly);
              }},
        Craft{"a_polygon_of_seven_corners",
              [](MeshFile& m) {
                Tile tile(m.data);
                auto poly = tile.get<dtPoly>(tile.polys());
                // The polygon's corner array has room for DT_VERTS_PER_POLYGON entries, so a
                // reader that believed this count would run on into the fields after it.
                poly.vertCount = DT_VERTS_PER_POLYGON + 1;
                tile.put(tile.polys(), poly);
              }},
        Craft{"a_detail_mesh_past_its_triangles",
              [](MeshFile& m) {
                Tile tile(m.data);
                auto detail = tile.get<dtPolyDetail>(tile.details());
                // The base is one past the last triangle, so even the polygon's first triangle
                // lies outside the array.
                detail.triBase = static_cast<unsigned>(tile.h.detailTriCount);
                tile.put(tile.details(), detail);
              }},
        // Found by the fuzzer: Detour's nearest point reads through a null pointer then.
        Craft{"a_polygon_without_triangles",
              [](MeshFile& m) {
                Tile tile(m.data);
                auto detail = tile.get<dtPolyDetail>(tile.details());
                detail.triCount = 0;
                tile.put(tile.details(), detail);
              }},
        Craft{"a_polygon_without_a_boundary_edge",
              [](MeshFile& m) {
                Tile tile(m.data);
                const auto detail = tile.get<dtPolyDetail>(tile.details());
                for (unsigned k = 0; k < detail.triCount; ++k) {
                  // Clears the flag byte, the fourth of each triangle: bytes 3 and 7 for two
                  // triangles from base 0. The corners stay valid, but no edge is marked as lying
                  // on the polygon's outline any more.
                  tile.data[tile.detail_tris() + 4 * (detail.triBase + k) + 3] = 0;
                }
              }},
        Craft{"a_detail_corner_past_the_vertices",
              [](MeshFile& m) {
                Tile tile(m.data);
                const auto detail = tile.get<dtPolyDetail>(tile.details());
                // A corner index counts the polygon's own corners first and its extra detail
                // vertices after them; 255 lies past both here.
                tile.data[tile.detail_tris() + 4 * detail.triBase] = 0xff;
              }},
        Craft{"a_tree_node_escaping_past_the_tree",
              [](MeshFile& m) {
                Tile tile(m.data);
                auto node = tile.get<dtBVNode>(tile.bv_tree());
                // A negative index tells a search how many nodes to skip when it misses this one.
                // From the root of a 7-node tree, -7 lands exactly on the end, which is right, and
                // -8 goes one beyond.
                node.i = -(tile.h.bvNodeCount + 1);
                tile.put(tile.bv_tree(), node);
              }},
        Craft{"a_tree_leaf_past_the_polygons",
              [](MeshFile& m) {
                Tile tile(m.data);
                for (int i = 0; i < tile.h.bvNodeCount; ++i) {
                  const std::size_t at = tile.bv_tree() + sizeof(dtBVNode) * std::size_t(i);
                  auto node = tile.get<dtBVNode>(at);
                  // An index of zero or more marks a leaf and names its polygon, so polyCount is
                  // the first one out of range.
                  if (node.i >= 0) {
                    node.i = tile.h.polyCount;
                    tile.put(at, node);
                    return;
                  }
                }
              }},
        Craft{"a_vertex_not_a_number",
              [](MeshFile& m) {
                Tile tile(m.data);
                // This is the height of the first vertex. Every ordered comparison with NaN is
                // false, so a test that asks only whether a value is too low or too high lets it
                // pass.
                tile.put(tile.verts() + 4, std::numeric_limits<float>::quiet_NaN());
              }},
        // Found by the fuzzer: Detour's distances overflow to infinity.
        Craft{"a_vertex_beyond_any_level",
              [](MeshFile& m) {
                Tile tile(m.data);
                // The value is finite, so a test for infinity or NaN accepts it, but its square,
                // about 1.6e73, is far beyond what a float holds.
                tile.put(tile.verts(), 4e36f);
              }},
        Craft{"a_tile_of_no_width",
              [](MeshFile& m) {
                Tile tile(m.data);
                // The lower and upper bound in x become equal, while the vertices keep their
                // places.
                tile.h.bmax[0] = tile.h.bmin[0];
                tile.put_header();
              }},
        // Found by the fuzzer: a query over a sliver of a tile visits millions of places.
        Craft{"a_sliver_of_a_tile",
              [](MeshFile& m) {
                Tile tile(m.data);
                tile.h.bmax[2] = tile.h.bmin[2] + 1e-9f;
                tile.put_header();
              }},
        Craft{"a_vertex_off_the_tile",
              [](MeshFile& m) {
                Tile tile(m.data);
                // Moves the first vertex's x five units past the tile's upper bound. It is an
                // ordinary number, wrong only when compared with the tile's own box.
                tile.put(tile.verts(), tile.h.bmax[0] + 5.0f);
              }},
        Craft{"another_tile_place",
              [](MeshFile& m) {
                Tile tile(m.data);
                // Only the tile's column in the grid changes; its bounds, counts and arrays stay
                // as built.
                tile.h.x = 1;
                tile.put_header();
              }},
        Craft{"another_detour_version",
              [](MeshFile& m) {
                Tile tile(m.data);
                ++tile.h.version;
                tile.put_header();
              }},
        Craft{"a_byte_more_than_the_counts", [](MeshFile& m) { m.data.push_back(0); }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wb::test
