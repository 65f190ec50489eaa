// Hostile content: deep nesting, alias bombs, alias cycles, template blow-ups, garbage and
// paths that try to leave the folder are reported as such and never crash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/data/yaml_read.hpp"
#include "test_types.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace wb::test {
namespace {

// Feeds oversized, cyclic, malformed or misdirected content through Content and checks that it
// ends in error lines. Many of the tests hand a scene text to errors_of_scene, which wraps it in a
// fixed build list, adds other files if given and returns the lines of a full check. The bounds
// are tried from both sides for nesting and with far larger input for aliases and templates. Tests
// with their own loaders or files on disk open the content themselves.
std::vector<std::string> texts(const std::vector<LoadError>& errors) {
  std::vector<std::string> out;
  for (const LoadError& e : errors) {
    out.push_back(e.text());
  }
  return out;
}

// The single scene lives at scenes/s.yaml, which is why the expected lines start with that path.
const std::string kBuild = "scenes:\n  - {build: 0, name: S, file: scenes/s.yaml}\n";

// extra is taken by value because it is completed here and then moved into the content. The build
// list and scene are stored last, so they replace entries of the same name.
std::vector<std::string> errors_of_scene(const std::string& scene,
                                         std::map<std::string, std::string> extra = {}) {
  TypeRegistry types;
  register_test_types(types);
  AssetKinds kinds;
  register_test_assets(kinds);
  extra["build.yaml"] = kBuild;
  extra["scenes/s.yaml"] = scene;
  auto content = Content::open(ContentFiles::memory(std::move(extra)), types, kinds);
  return texts(content->check());
}

std::string nested_lists(int depth) {
  return "objects:\n  - name: A\n    components:\n      - type: Door\n        fields:\n"
         "          codes: " +
         std::string(static_cast<std::size_t>(depth), '[') + "1" +
         std::string(static_cast<std::size_t>(depth), ']') + "\n";
}

// Ten levels of ten aliases each: 10^10 nodes if anything expanded it all.
std::string alias_bomb() {
  // a0 stands for 10 x, a1 for 100, and a4 for 100000, so the node bound is passed long before the
  // last level. Each anchor is defined before the line that uses it, as YAML requires.
  std::string s = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i <= 10; ++i) {
    std::string prev = "*a" + std::to_string(i - 1);
    s += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
    for (int j = 0; j < 10; ++j) {
      s += (j ? ", " : "") + prev;
    }
    s += "]\n";
  }
  // An empty object list ends the text, so the scene does not lack its objects.
  return s + "objects: []\n";
}

TEST(Limits, EachBoundIsReportedAsSuch) {
  struct Case {
    const char* what;
    std::string scene;
    std::string expected;
  };
  // 59 lists inside six levels of structure make 65, one too many; the error points at the 59th
  // bracket, column 17 + 59 = 76. The cycle is reported at the anchor, column 10, not at the alias
  // inside it.
  const std::vector<Case> cases = {
      {"nesting just past the bound", nested_lists(59),
       "scenes/s.yaml:6:76: expected nesting of at most 64 levels, found deeper nesting"},
      {"nesting far past the bound", nested_lists(5000),
       "expected nesting of at most 64 levels, found deeper nesting"},
      {"alias expansion", alias_bomb(),
       "expected at most 100000 YAML nodes with aliases expanded, found more"},
      {"alias cycle", "objects: &loop [*loop]\n",
       "scenes/s.yaml:1:10: expected no alias cycle, found an alias inside the node it names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors = errors_of_scene(c.scene);
    // Exactly one line is wanted: a text stopped at a bound must not bring further errors about
    // its content.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(c.expected));
  }
}

TEST(Limits, NestingWithinTheBoundIsRead) {
  // Six levels of scene structure down to the field, then 58 lists: 64 in all. The
  // innermost list is read (and is the wrong kind for an integer).
  std::vector<std::string> errors = errors_of_scene(nested_lists(58));
  EXPECT_THAT(errors,
              ::testing::ElementsAre(::testing::HasSubstr("expected an integer, found a list")));
}

TEST(Limits, TemplatesThatMultiplyAreStopped) {
  // Each level holds ten instances of the one below: 10^6 objects once expanded.
  std::map<std::string, std::string> files;
  files["templates/t0.yaml"] = "object: {name: Leaf}\n";
  // A level holds one object plus ten of the level below: 1, 11, 111, 1111, 11111, 111111. So t4
  // still fits under 20000 and t5 is the first to pass it.
  for (int level = 1; level <= 6; ++level) {
    std::string s = "object:\n  name: L" + std::to_string(level) + "\n  children:\n";
    for (int i = 0; i < 10; ++i) {
      s += "    - template: templates/t" + std::to_string(level - 1) + "\n";
    }
    files["templates/t" + std::to_string(level) + ".yaml"] = s;
  }
  std::vector<std::string> errors =
      errors_of_scene("objects:\n  - template: templates/t6\n", std::move(files));
  ASSERT_FALSE(errors.empty());
  // Contains is used because the templates and the scene are separate files, so more than one line
  // may be reported.
  EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr(
                          "expected at most 20000 objects in one file with templates expanded")));
}

TEST(Limits, TemplatesThatIncludeEachOtherAreACycle) {
  std::vector<std::string> errors = errors_of_scene(
      "objects:\n  - template: templates/a\n",
      {{"templates/a.yaml", "object:\n  name: A\n  children:\n    - template: templates/b\n"},
       {"templates/b.yaml", "object:\n  name: B\n  children:\n    - template: templates/a\n"}});
  // The error stands where the loop closes, at b's reference back to a. The scene gets its own
  // line as well, because the template it names cannot be used.
  EXPECT_THAT(errors,
              ::testing::Contains(
                  "templates/b.yaml:4:17: expected an asset that does not contain itself, found "
                  "'templates/a' inside itself"));
  EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr("scenes/s.yaml:2:15: expected a "
                                                               "usable template asset")));
}

TEST(Limits, GarbageNeverCrashes) {
  // The first input is given its length, 4, because a string built from the bare literal would end
  // at the first zero byte.
  const std::vector<std::string> inputs = {
      std::string("\0\0\xff\xfe", 4),
      "objects: {a: b}",
      "objects:\n  - name: [1, 2]\n    tag: {x: y}\n    components: 7\n    children: x\n",
      "objects:\n  - template: [a]\n  - template: templates/\n  - template: /abs\n",
      "objects:\n  - name: A\n    components:\n      - {type: Door, fields: {on_open: [{target: "
      "/A, op: set_level, arg: 99999999999}, 7, [x]]}}\n",
      "objects:\n  - name: A\n    components:\n      - {type: Door, fields: {lamp: '#', target: "
      "'/', panels: ['//', '/A/', '/#'], paint: 'paints', spawn: 'templates/../x'}}\n",
      "!!binary objects",
      "objects:\n  - &x {name: A, children: [*x]}\n",
      "%YAML 9.9\n---\nobjects: []\n",
      "? [a, b]\n: c\n",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    std::vector<std::string> errors = errors_of_scene(input);
    // No message is fixed, just its form: at least one error, each placed in the scene file and
    // saying what was expected.
    EXPECT_FALSE(errors.empty());
    for (const std::string& e : errors) {
      EXPECT_THAT(e, ::testing::StartsWith("scenes/s.yaml:"));
      EXPECT_THAT(e, ::testing::HasSubstr(": expected "));
    }
  }
}

TEST(Limits, AssetPathsCannotLeaveTheFolder) {
  // The file paints/red.yaml does exist, and a file system would find it through paints//red or
  // paints/./red. The spelling itself is refused, and so is the name with its extension.
  for (const char* path : {"paints/../build", "/etc/passwd", "paints//red", "paints/./red",
                           "paints\\red", "paints/red.yaml"}) {
    SCOPED_TRACE(path);
    std::vector<std::string> errors = errors_of_scene(
        std::string("objects:\n  - name: A\n    components:\n      - type: Door\n        fields: "
                    "{paint: '") +
            path + "'}\n",
        {{"paints/red.yaml", "colour: [1, 0, 0]\n"}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("expected an asset path such as paint"));
  }
}

TEST(Limits, ALoaderThatThrowsBecomesAnError) {
  TypeRegistry types;
  register_test_types(types);
  AssetKinds kinds;
  // The kind is registered by hand in place of register_test_assets, so that its loader throws for
  // the list that red.yaml holds.
  kinds.add("paint", "paints", [](const YamlNode& root, const std::string&, ErrorSink&) {
    if (root.get("colour").is_list()) {
      throw std::runtime_error("a colour it cannot take");
    }
    return AssetPtr(std::make_shared<Paint>());
  });
  auto content = Content::open(ContentFiles::memory({{"build.yaml", kBuild},
                                                     {"scenes/s.yaml", "objects: []\n"},
                                                     {"paints/red.yaml", "colour: [1, 0, 0]\n"}}),
                               types, kinds);
  // The exception does not reach the caller; the asset is simply null. Asking for it before
  // check() also shows that the failure is reported once, not twice.
  EXPECT_EQ(content->asset("paints/red"), nullptr);
  std::vector<std::string> errors = texts(content->check());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0],
              "paints/red.yaml:1:1: expected a readable paint, found a colour it cannot take");
}

TEST(Limits, ALoaderReadsFurtherFilesOnlyInsideTheFolder) {
  TypeRegistry types;
  AssetKinds kinds;
  std::vector<std::string> read;
  kinds.add("mesh", "models",
            [&read](const YamlNode& root, const std::string&, ErrorSink& errors) -> AssetPtr {
              for (const YamlNode file : root.get("files").items()) {
                // A refused or missing file yields no text, and the error is placed at the mark
                // passed in. The loop then goes on, so the third name is still tried after the
                // second fails.
                if (auto text = errors.read_content_file(file.text(), file.mark())) {
                  read.push_back(*text);
                }
              }
              return std::make_shared<Paint>();
            });
  auto content = Content::open(
      ContentFiles::memory(
          {{"build.yaml", "scenes: []\n"},
           {"models/box.yaml", "files: [models/box.obj, ../box.obj, models/no.obj]\n"},
           {"models/box.obj", "v 0 0 0\n"}}),
      types, kinds);
  EXPECT_THAT(
      texts(content->check()),
      ::testing::ElementsAre(
          "models/box.yaml:1:25: expected a path inside the content folder, found '../box.obj'",
          "models/box.yaml:1:37: expected a file models/no.obj, found no such file"));
  // One entry means that the permitted file was read once and that neither of the other two names
  // delivered text.
  EXPECT_THAT(read, ::testing::ElementsAre("v 0 0 0\n"));
}

// A folder on disk: a scene longer than one read of the file is read to its end, and a
// scene past the size limit is refused as too large.
TEST(Limits, FolderFilesAreReadWholeUpToTheSizeLimit) {
  namespace fs = std::filesystem;
  TempDir temp;
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "scenes");
  auto write = [&](const std::string& path, const std::string& text) {
    std::ofstream(dir / path, std::ios::binary) << text;
  };
  write("build.yaml",
        "scenes:\n  - {build: 0, name: Long, file: scenes/long.yaml}\n"
        "  - {build: 1, name: Big, file: scenes/big.yaml}\n");
  // The object comes after more than 200 KB of comment, so a read that stopped early would lose
  // it.
  write("scenes/long.yaml", "# " + std::string(200 * 1024, 'x') + "\nobjects:\n  - name: Last\n");
  // This file is 15 bytes over the limit: two before the filler and 13 after it. The error gives
  // the limit plus one, so the size it reports is not the file's full length.
  write("scenes/big.yaml", "# " + std::string(kMaxFileBytes, 'x') + "\nobjects: []\n");

  TypeRegistry types;
  AssetKinds kinds;
  auto content = Content::open(dir, types, kinds);
  EXPECT_THAT(
      texts(content->errors()),
      ::testing::ElementsAre("scenes/big.yaml:1:1: expected a file of at most 4 MB, found " +
                             std::to_string(kMaxFileBytes + 1) + " bytes"));
  World world;
  content->install(world);
  // The first scene loads although the second was refused, so one oversized file does not block
  // the others.
  ASSERT_TRUE(world.load_scene(0));
  world.frame(1.0 / 60.0);
  EXPECT_NE(world.find_path("/Last"), nullptr);
}

}  // namespace
}  // namespace wb::test
