// Every sound and picture the content names exists: each scene's music loop and each
// button's click has a recipe in the game's sound book, each image's sprite and each map
// marker's icon is one of the renderer's own shapes or an icon of the game's book, so no
// press is silent and no picture falls back to a plain box.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/audio/music.hpp"
#include "engine/core/object.hpp"
#include "engine/data/content.hpp"
#include "engine/packages/minimap/minimap.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

TEST(ContentNames, EverySceneNamesOnlySoundsAndPicturesThereAre) {
  SKIP_WITHOUT_SOURCE();
  test::FreshGame game;
  ASSERT_TRUE(game.opened());
  const wb::Audio* audio = game.world().system<wb::Audio>();
  ASSERT_NE(audio, nullptr);
  const wb::UiSystem* ui = game.world().system<wb::UiSystem>();
  ASSERT_NE(ui, nullptr);
  auto drawn = [&](const std::string& name) {
    return wb::is_own_sprite(name) || ui->icons().find(name) != nullptr;
  };
  ASSERT_FALSE(audio->book().empty());
  ASSERT_NE(game.session().content(), nullptr);
  for (const wb::BuildEntry& entry : game.session().content()->build_list()) {
    SCOPED_TRACE(entry.name);
    ASSERT_TRUE(game.world().load_scene(entry.build_number));
    game.frames(1);
    for (const wb::Component* c : game.world().find_all<wb::Music>()) {
      const std::string& loop = static_cast<const wb::Music*>(c)->loop;
      EXPECT_TRUE(loop.empty() || audio->book().find(loop)) << c->object().path() << " " << loop;
    }
    // Buttons shown or not: every one of the scene's may be pressed in time.
    for (const wb::Object* root : game.world().roots()) {
      std::vector<const wb::Object*> stack{root};
      while (!stack.empty()) {
        const wb::Object* o = stack.back();
        stack.pop_back();
        if (const auto* b = o->get<wb::Button>(); b && !b->sound.empty()) {
          EXPECT_NE(audio->book().find(b->sound), nullptr) << o->path() << " " << b->sound;
          EXPECT_NE(audio->book().find("denied"), nullptr);
        }
        if (const auto* image = o->get<wb::Image>()) {
          EXPECT_TRUE(drawn(image->sprite)) << o->path() << " " << image->sprite;
        }
        if (const auto* marker = o->get<wb::MapMarker>();
            marker && marker->icon != "dot" && marker->icon != "player") {
          EXPECT_TRUE(drawn(marker->icon)) << o->path() << " " << marker->icon;
        }
        for (const wb::Object* child : o->children()) {
          stack.push_back(child);
        }
      }
    }
  }
}

}  // namespace
}  // namespace app
