// The record of a clean content check: a start with the same files and program believes it
// and parses each scene only when it loads; any changed, added or removed file, another
// program, or a damaged record means a full check again, which refuses broken content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/checked_record.hpp"
#include "engine/data/content.hpp"
#include "test_types.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

constexpr double kDt = 1.0 / 60.0;

fs::path good_folder() {
  const char* root = std::getenv("WB_SOURCE_DIR");
  return fs::path(root ? root : ".") / "tests/engine/data/testdata/good";
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class CheckedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wb_checked_XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::copy(good_folder(), content_dir(), fs::copy_options::recursive);
    register_test_types(types_);
    register_test_assets(kinds_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path content_dir() const { return root_ / "content"; }
  fs::path record_dir() const { return root_ / "record"; }

  // Opens the folder as a start does, and runs its check.
  std::unique_ptr<Content> start(const std::string& program = "test program 1") {
    auto content = Content::open(content_dir(), types_, kinds_, {record_dir(), program});
    errors_.clear();
    for (const LoadError& e : content->check()) {
      errors_.push_back(e.text());
    }
    return content;
  }

  // The roots of a scene once built, by name.
  std::vector<std::string> roots_of(const Content& content, const char* scene) {
    World world;
    content.install(world);
    EXPECT_TRUE(world.load_scene(scene));
    world.frame(kDt);
    std::vector<std::string> names;
    for (Object* r : world.roots()) {
      names.push_back(r->name());
    }
    return names;
  }

  fs::path root_;
  TypeRegistry types_;
  AssetKinds kinds_;
  std::vector<std::string> errors_;
};

TEST_F(CheckedContent, AnUnchangedFolderIsBelievedAndStillBuildsEveryScene) {
  {
    auto first = start();
    EXPECT_FALSE(first->checked_before());
    EXPECT_THAT(errors_, ::testing::IsEmpty());
  }
  ASSERT_TRUE(fs::exists(checked_record_path(record_dir())));
  auto second = start();
  EXPECT_TRUE(second->checked_before());
  EXPECT_THAT(errors_, ::testing::IsEmpty());
  auto eager = Content::open(content_dir(), types_, kinds_);
  for (const char* scene : {"Hall", "Yard"}) {
    EXPECT_EQ(roots_of(*second, scene), roots_of(*eager, scene)) << scene;
  }
}

TEST_F(CheckedContent, ABelievedFolderBuildsTheTextItHashedNotWhatChangedSince) {
  start();
  auto believed = start();
  ASSERT_TRUE(believed->checked_before());
  write_file(content_dir() / "scenes/yard.yaml", "objects: [{name: Other}]\n");
  const std::vector<std::string> roots = roots_of(*believed, "Yard");
  EXPECT_THAT(roots, ::testing::Contains("Gate"));
  EXPECT_THAT(roots, ::testing::Not(::testing::Contains("Other")));
}

// Each change after a clean check: the next start checks everything and finds the fault.
struct Change {
  const char* name;
  std::function<void(const fs::path& content)> make;
  std::string error_file;  // the file the error is reported in
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class CheckedContentChange : public CheckedContent, public ::testing::WithParamInterface<Change> {};

TEST_P(CheckedContentChange, IsCheckedAgainAndRefused) {
  start();
  ASSERT_THAT(errors_, ::testing::IsEmpty());
  GetParam().make(content_dir());
  auto again = start();
  EXPECT_FALSE(again->checked_before());
  ASSERT_THAT(errors_, ::testing::Not(::testing::IsEmpty()));
  EXPECT_THAT(errors_, ::testing::Contains(::testing::StartsWith(GetParam().error_file + ":")));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CheckedContentChange,
    ::testing::Values(
        Change{"ASceneBroken",
               [](const fs::path& c) {
                 write_file(c / "scenes/yard.yaml",
                            "objects:\n  - name: Yard\n    components:\n      - type: Nope\n");
               },
               "scenes/yard.yaml"},
        Change{"ATemplateItUsesBroken",
               [](const fs::path& c) {
                 write_file(c / "templates/guard.yaml", "object: {name: Guard, colour: 3}\n");
               },
               "templates/guard.yaml"},
        Change{"AnAssetItUsesRemoved",
               [](const fs::path& c) { fs::remove(c / "paints/blue.yaml"); }, "scenes/hall.yaml"},
        Change{"ABrokenFileAdded",
               [](const fs::path& c) { write_file(c / "notes/todo.yaml", "a: [1, 2\n"); },
               "notes/todo.yaml"}),
    [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

TEST_F(CheckedContent, AnotherProgramChecksAgain) {
  start("test program 1");
  EXPECT_FALSE(start("test program 2")->checked_before());
  EXPECT_TRUE(start("test program 2")->checked_before());
}

TEST_F(CheckedContent, AProgramWithOtherTypesOrAssetKindsChecksAgain) {
  start();
  kinds_.add("ink", "inks",
             [](const YAML::Node&, const std::string&, ErrorSink&) { return AssetPtr(); });
  EXPECT_FALSE(start()->checked_before());
  EXPECT_TRUE(start()->checked_before());
}

TEST_F(CheckedContent, AStartWithoutAProgramStampKeepsNoRecord) {
  EXPECT_FALSE(start("")->checked_before());
  EXPECT_FALSE(fs::exists(checked_record_path(record_dir())));
}

// Each damage to the record: it is not believed, the folder is checked, and the record is
// written again whole.
struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedRecord : public CheckedContent, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecord, IsIgnoredAndWrittenAgain) {
  start();
  const fs::path record = checked_record_path(record_dir());
  write_file(record, GetParam().apply(read_file(record)));
  auto after = start();
  EXPECT_FALSE(after->checked_before());
  EXPECT_THAT(errors_, ::testing::IsEmpty());
  EXPECT_TRUE(start()->checked_before());
}

// A line's hash digit changed; the checksum no longer agrees.
std::string flip_a_hash(std::string text) {
  const std::size_t at = text.find("\nfiles ");
  const std::size_t line = text.find('\n', at + 1) + 1;
  text[line] = text[line] == '0' ? '1' : '0';
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecord,
    ::testing::Values(
        Damage{"Empty", [](std::string) { return std::string(); }},
        Damage{"CutInHalf", [](std::string text) { return text.substr(0, text.size() / 2); }},
        Damage{"LastByteGone", [](std::string text) { return text.substr(0, text.size() - 1); }},
        Damage{"AHashChanged", flip_a_hash},
        Damage{"ALineAdded", [](std::string text) { return "0000000000000000 x.yaml\n" + text; }},
        Damage{"Foreign", [](std::string) { return std::string("not a record\nsum 0\n"); }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(CheckedRecordFile, ARecordReadsBackAsWritten) {
  std::string pattern = (fs::temp_directory_path() / "wb_record_XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  CheckedRecord record;
  record.program = 42;
  record.files = {{"build.yaml", 1}, {"scenes/a b.yaml", 0xffffffffffffffffull}};
  ASSERT_TRUE(write_checked_record(folder / "deeper", record));
  std::optional<CheckedRecord> back = read_checked_record(folder / "deeper");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->program, record.program);
  EXPECT_EQ(back->files, record.files);
  EXPECT_EQ(back->folder_hash(), record.folder_hash());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "deeper"), fs::directory_iterator()), 1)
      << "nothing is left aside";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace wb::test
