/*
 * Takes a clip animation the whole way from content files to a moved transform. Component types
 * and asset kinds are registered first, then the content is opened from an in-memory file map and
 * installed in a world, and a single frame loads the scene, starts the clip and poses the child.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/anim/register.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"

namespace wb::test {
namespace {

// A scene whose goat names its clip files and starts walking by itself.
const std::map<std::string, std::string> kFiles = {
    {"build.yaml", "scenes:\n  - {build: 0, name: Level, file: scenes/level.yaml}\n"},
    {"scenes/level.yaml", R"(objects:
  - name: Goat
    components:
      - type: ClipAnimation
        fields: {clips: [clips/goat_walk, clips/goat_die], play_on_start: Goat_walk}
    children:
      - name: Head
)"},
    {"clips/goat_walk.yaml", R"(name: Goat_walk
tracks:
  - path: Head
    position: [[0, 0, 0, 0], [1, 0, 0, 2]]
)"},
    {"clips/goat_die.yaml", "name: Goat_die\nwrap: once\nlength: 0.5\n"},
};

TEST(ClipScene, AScenesClipAnimationLoadsItsClipFilesAndPlaysOnStart) {
  TypeRegistry types;
  register_anim_types(types);
  AssetKinds kinds;
  register_anim_assets(kinds);
  auto content = Content::open(ContentFiles::memory(kFiles), types, kinds);
  // Every load error becomes a failure with its own text, and the test still runs on.
  for (const LoadError& e : content->errors()) {
    ADD_FAILURE() << e.text();
  }

  World world;
  world.add_system(std::make_unique<Animation>());
  content->install(world);
  // This just places the request; the scene's objects exist once the next frame has begun.
  ASSERT_TRUE(world.load_scene(0));
  world.frame(0.25);  // the scene loads and the clip starts: a quarter of the way
  ClipAnimation* anim = world.find<ClipAnimation>();
  ASSERT_NE(anim, nullptr);
  // The clip goes by the name inside its file, not by the path that the scene lists.
  EXPECT_TRUE(anim->is_playing("Goat_walk"));
  EXPECT_EQ(anim->wrap("Goat_die"), WrapMode::once);
  // The key at 1 s has z = 2, so a quarter of the way gives 0.5.
  EXPECT_NEAR(world.find_path("/Goat/Head")->transform().local_position().z, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace wb::test
