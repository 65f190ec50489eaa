// Each level's mission says what the level holds: the creatures it names are there in the
// number it gives (level 2 once spoke of "goats" for its one goat), and the ones it says
// cannot be hurt cannot be.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

// Creatures a mission names: the words it uses, the creatures they stand for (those with a
// tag, those that carry a behaviour type, or the one at a path) and how many there are, and
// whether they can be hurt (tagged "Enemy") where the mission says so.
enum class Hurt { unsaid, yes, no };
struct Named {
  const char* words;
  const char* tag;   // or nullptr
  const char* type;  // or nullptr: then `path`
  int count;
  Hurt hurt = Hurt::unsaid;
  const char* path = nullptr;
};

struct Mission {
  const char* scene;
  std::vector<Named> named;
};

const Mission kMissions[] = {
    {"Level1",
     {{"three marked animals", "Enemy", nullptr, 1},
      {"three marked animals", "Enemy2", nullptr, 1},
      {"three marked animals", "Enemy3", nullptr, 1}}},
    {"Level2",
     {{"the goat", nullptr, "enemyhealth", 1, Hurt::yes},
      {"The wolf cannot be hurt", nullptr, nullptr, 1, Hurt::no, "/Wolf"}}},
    {"Level3", {{"three foxes", nullptr, "level_3", 3}}},
    {"Level4", {{"five rats", nullptr, "level_4", 5, Hurt::yes}}},
    {"Level5", {{"the guard", "Enemy", nullptr, 1}}},
    {"Level6",
     {{"three prey animals", nullptr, "level_6", 3, Hurt::yes},
      {"two bears cannot be hurt", nullptr, "level_6b", 2, Hurt::no}}},
    {"Level7", {{"four boars", nullptr, "level_7", 4, Hurt::yes}}},
};

// The active objects with the tag, or with a component of the type.
std::vector<const wb::Object*> creatures(wb::World& world, const wb::TypeRegistry& types,
                                         const Named& named) {
  std::vector<const wb::Object*> found;
  if (named.tag) {
    for (const wb::Object* o : world.find_all_with_tag(named.tag)) {
      found.push_back(o);
    }
    return found;
  }
  if (named.path) {
    if (const wb::Object* o = world.find_path(named.path)) {
      found.push_back(o);
    }
    return found;
  }
  const wb::TypeInfo* type = types.find(named.type);
  EXPECT_NE(type, nullptr) << named.type;
  if (type) {
    for (wb::Component* c : world.find_all(*type)) {
      found.push_back(&c->object());
    }
  }
  return found;
}

TEST(MissionTexts, NameWhatEachLevelHolds) {
  SKIP_WITHOUT_SOURCE();
  for (const Mission& mission : kMissions) {
    SCOPED_TRACE(mission.scene);
    test::FreshGame game(1, mission.scene);
    ASSERT_TRUE(game.opened());
    game.frames(1);
    wb::World& world = game.world();
    const wb::Object* objective = world.find_path("/LevelUI/Start/Box/Objective");
    ASSERT_NE(objective, nullptr);
    const std::string text = objective->get<wb::Text>()->text();
    for (const Named& named : mission.named) {
      EXPECT_NE(text.find(named.words), std::string::npos) << "\"" << text << "\"";
      if (named.count == 1 && std::string(named.words).rfind("the ", 0) == 0) {
        EXPECT_EQ(text.find(std::string(named.words) + "s"), std::string::npos)
            << "one " << named.words + 4 << " named in the plural: \"" << text << "\"";
      }
      const std::vector<const wb::Object*> found = creatures(world, game.session().types(), named);
      EXPECT_EQ(static_cast<int>(found.size()), named.count) << named.words;
      for (const wb::Object* o : found) {
        if (named.hurt != Hurt::unsaid) {
          EXPECT_EQ(o->tag() == "Enemy", named.hurt == Hurt::yes) << o->path();
        }
      }
    }
  }
}

}  // namespace
}  // namespace app
