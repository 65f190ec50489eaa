/*
 * Feeds clip YAML held in strings through the parser and the clip loader, then compares the clip,
 * or the exact error lines, with what is expected. The tests go through `load`, which gathers both
 * outcomes in one `Loaded`. The path it is given names the text in errors and supplies the clip's
 * default name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_asset.hpp"
#include "engine/data/yaml_read.hpp"

namespace wb::test {
namespace {

struct Loaded {
  std::shared_ptr<const Clip> clip;
  std::vector<std::string> errors;
};

Loaded load(const std::string& text, const std::string& path = "clips/goat_walk") {
  std::vector<LoadError> out;
  ErrorSink sink(path + ".yaml", out);
  Loaded l;
  // Text that does not parse skips the loader, so `clip` stays null and `errors` tells why.
  if (std::optional<YamlDocument> document = parse_yaml(text, sink)) {
    l.clip = std::dynamic_pointer_cast<const Clip>(load_clip_asset(document->root(), path, sink));
  }
  for (const LoadError& e : out) {
    l.errors.push_back(e.text());
  }
  return l;
}

TEST(ClipFile, ReadsNameWrapAndTracks) {
  Loaded l = load(R"(name: Goat_walk
wrap: once
tracks:
  - path: Body/Tail1
    position: [[0, 0, 0, 0], [0.5, 0, 1, 0]]
    rotation: [[0, 0, 0, 0], [0.75, 0, 90, 0]]
  - path: .
    scale: [[0, 1, 1, 1]]
)");
  ASSERT_TRUE(l.clip) << ::testing::PrintToString(l.errors);
  EXPECT_EQ(l.clip->name(), "Goat_walk");
  EXPECT_EQ(l.clip->default_wrap(), WrapMode::once);
  EXPECT_FLOAT_EQ(l.clip->length(), 0.75f);  // the last key
  ASSERT_EQ(l.clip->tracks().size(), 2u);
  const Track& tail = l.clip->tracks()[0];
  EXPECT_EQ(tail.path, "Body/Tail1");
  // Halfway between the keys at 0 and 0.5 s, so y is halfway from 0 to 1.
  EXPECT_EQ(sample(tail.positions, 0.25f, Vec3(0)), Vec3(0, 0.5f, 0));
  EXPECT_NEAR(to_euler_degrees(sample(tail.rotations, 0.75f, identity_rotation())).y, 90.0f, 1e-3f);
  EXPECT_EQ(l.clip->tracks()[1].path, "");  // the animated object itself
}

TEST(ClipFile, NameDefaultsToTheFileAndLengthCanBeGiven) {
  // With no keys to measure, the length of 2 can come from the `length` key alone.
  Loaded l = load("length: 2\ntracks: []\n", "clips/idle");
  ASSERT_TRUE(l.clip);
  EXPECT_EQ(l.clip->name(), "idle");
  EXPECT_FLOAT_EQ(l.clip->length(), 2.0f);
  EXPECT_EQ(l.clip->default_wrap(), WrapMode::loop);
}

TEST(ClipFile, MistakesAreReportedWhereTheyAre) {
  Loaded l = load(R"(wrap: twice
speed: 2
tracks:
  - path: Head
    position: [[0, 0, 0], [0.5, 1, 1, x]]
    rotation: [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]
)");
  EXPECT_FALSE(l.clip);
  EXPECT_THAT(l.errors,
              ::testing::ElementsAre(
                  "clips/goat_walk.yaml:2:1: expected a key of a clip (name, length, wrap, "
                  "tracks), found 'speed'",
                  "clips/goat_walk.yaml:1:7: expected loop or once, found 'twice'",
                  "clips/goat_walk.yaml:5:16: expected a key [time, x, y, z], found a list",
                  "clips/goat_walk.yaml:5:39: expected a number, found 'x'",
                  "clips/goat_walk.yaml:6:33: expected a key time not negative and after the "
                  "previous key, found '0.2'"));
}

}  // namespace
}  // namespace wb::test
