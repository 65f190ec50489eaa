// The walkable-mesh cache on disk: a second run loads the mesh its geometry's hash names,
// and a damaged or foreign file is never used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/nav/mesh_file.hpp"
#include "nav_world.hpp"

namespace wb::test {
namespace {

class MeshFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wb_mesh_file_XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(MeshFileTest, ASecondRunLoadsTheStoredMeshInsteadOfBuilding) {
  std::uint64_t hash = 0;
  {
    NavWorld first;
    first.nav.set_cache_folder(folder_);
    first.ground({0, 0, 0}, {20, 0, 20}, 0);
    ASSERT_TRUE(first.nav.rebuild());
    EXPECT_FALSE(first.nav.last_build().from_cache);
    hash = first.nav.last_build().input_hash;
  }
  ASSERT_TRUE(std::filesystem::exists(mesh_file_path(folder_, hash)));
  NavWorld second;
  second.nav.set_cache_folder(folder_);
  second.ground({0, 0, 0}, {20, 0, 20}, 0);
  ASSERT_TRUE(second.nav.rebuild());
  EXPECT_TRUE(second.nav.last_build().from_cache);
  EXPECT_EQ(second.nav.last_build().build_ms, 0.0);
  EXPECT_TRUE(second.nav.nearest_point({1, 0, 2}, 0.5f, -1).has_value());
}

TEST_F(MeshFileTest, OtherGeometryIsBuiltAndKeptBesideIt) {
  NavWorld t;
  t.nav.set_cache_folder(folder_);
  t.ground({0, 0, 0}, {20, 0, 20}, 0);
  ASSERT_TRUE(t.nav.rebuild());
  const std::uint64_t first = t.nav.last_build().input_hash;
  t.obstacle({0, 1, 0}, {2, 2, 2});
  ASSERT_TRUE(t.nav.rebuild());
  EXPECT_FALSE(t.nav.last_build().from_cache);
  EXPECT_NE(t.nav.last_build().input_hash, first);
  EXPECT_TRUE(std::filesystem::exists(mesh_file_path(folder_, first)));
  EXPECT_TRUE(std::filesystem::exists(mesh_file_path(folder_, t.nav.last_build().input_hash)));
}

// Each damage to a stored file: the reader refuses it, and a run with it builds afresh.
struct Damage {
  const char* name;
  void (*apply)(const std::filesystem::path& file);
};

class DamagedMeshFile : public MeshFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedMeshFile, IsRefusedAndTheMeshBuiltAgain) {
  std::uint64_t hash = 0;
  {
    NavWorld first;
    first.nav.set_cache_folder(folder_);
    first.ground({0, 0, 0}, {20, 0, 20}, 0);
    ASSERT_TRUE(first.nav.rebuild());
    hash = first.nav.last_build().input_hash;
  }
  const std::filesystem::path file = mesh_file_path(folder_, hash);
  GetParam().apply(file);
  EXPECT_FALSE(read_mesh_file(folder_, hash).has_value());
  NavWorld second;
  second.nav.set_cache_folder(folder_);
  second.ground({0, 0, 0}, {20, 0, 20}, 0);
  ASSERT_TRUE(second.nav.rebuild());
  EXPECT_FALSE(second.nav.last_build().from_cache);
  EXPECT_TRUE(read_mesh_file(folder_, hash).has_value());  // written again, whole
}

void flip_last_byte(const std::filesystem::path& file) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(-1, std::ios::end);
  const char c = static_cast<char>(f.get() ^ 0x5a);
  f.seekp(-1, std::ios::end);
  f.put(c);
}
void cut_in_half(const std::filesystem::path& file) {
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}
void add_a_byte(const std::filesystem::path& file) {
  std::ofstream(file, std::ios::app | std::ios::binary).put('x');
}
void wrong_mark(const std::filesystem::path& file) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.put('X');
}
void empty(const std::filesystem::path& file) {
  std::ofstream(file, std::ios::trunc);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMeshFile,
                         ::testing::Values(Damage{"flipped_mesh_byte", flip_last_byte},
                                           Damage{"cut_in_half", cut_in_half},
                                           Damage{"extra_byte", add_a_byte},
                                           Damage{"wrong_mark", wrong_mark},
                                           Damage{"empty", empty}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MeshFileTest, AFileCopiedUnderAnotherHashIsRefused) {
  MeshFile mesh{{1, 2, 3, 4}, 1};
  ASSERT_TRUE(write_mesh_file(folder_, 7, mesh));
  std::filesystem::copy_file(mesh_file_path(folder_, 7), mesh_file_path(folder_, 8));
  EXPECT_TRUE(read_mesh_file(folder_, 7).has_value());
  EXPECT_FALSE(read_mesh_file(folder_, 8).has_value());
}

}  // namespace
}  // namespace wb::test
