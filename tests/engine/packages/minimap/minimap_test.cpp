/*
 * Checks which markers the map display lists, where it places them, what it centres on and how its
 * camera height is kept in the preferences. Each test builds a Level, a small world with a tagged
 * player, three enemies and a display, then changes objects or fields and asks the display again.
 * Marker and centre tests read the result straight after the change, without running a frame. The
 * height tests do run one, because the stored height is taken up when the display starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/minimap/minimap.hpp"
#include "engine/platform/preferences.hpp"

namespace wb::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

// A player at (10, 0, 10) and three marked enemies around it; the map display on a HUD
// object.
struct Level {
  // Holds the objects and the preferences; the raw pointers below do not own what they point to
  // and are good only while this world lives.
  World world;
  Preferences* prefs = nullptr;
  Object* player = nullptr;
  Object* enemy[3] = {};
  MapDisplay* map = nullptr;

  // A test can pass in a store that already has values, so they are there before the display
  // starts. The player's marker is made first and the enemies' follow in order, which the tests
  // that index markers() rely on.
  explicit Level(std::unique_ptr<Preferences> store = Preferences::open_in_memory()) {
    prefs = &world.add_system(std::move(store));
    player = &world.create_object("Player");
    player->set_tag("Player");
    player->transform().set_position(Vec3(10, 0, 10));
    player->add<MapMarker>().icon = "player";
    world.awaken(*player);
    // Relative to the player these are (3, 0, 0), (0, 5, 4) and (90, 0, 0).
    const Vec3 at[3] = {Vec3(13, 0, 10), Vec3(10, 5, 14), Vec3(100, 0, 10)};
    for (int i = 0; i < 3; ++i) {
      enemy[i] = &world.create_object("Enemy" + std::to_string(i));
      enemy[i]->transform().set_position(at[i]);
      enemy[i]->add<MapMarker>().icon = "enemy";
      world.awaken(*enemy[i]);
    }
    Object& hud = world.create_object("Map");
    map = &hud.add<MapDisplay>();
    map->player_tag = "Player";  // the centre: the object the scene tags so
    world.awaken(hud);
  }

  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    for (const MapItem& item : map->markers()) {
      names.push_back(item.object->name());
    }
    return names;
  }
};

TEST(MapMarker, HidingTheIconTakesTheMarkerOffTheMap) {
  Level l;
  using ::testing::UnorderedElementsAre;
  // Compared without regard to order, since hiding and showing may rearrange the list.
  EXPECT_THAT(l.shown(), UnorderedElementsAre("Player", "Enemy0", "Enemy1", "Enemy2"));
  MapMarker& m = *l.enemy[1]->get<MapMarker>();
  m.hide_icon();
  EXPECT_TRUE(m.icon_hidden());
  EXPECT_THAT(l.shown(), UnorderedElementsAre("Player", "Enemy0", "Enemy2"));
  // A hidden enemy is off the map too, whatever its icon.
  l.enemy[0]->set_active(false);
  EXPECT_THAT(l.shown(), UnorderedElementsAre("Player", "Enemy2"));
  // Enemy1 comes back, while Enemy0 stays off because its object is still inactive.
  m.show_icon();
  EXPECT_THAT(l.shown(), UnorderedElementsAre("Player", "Enemy1", "Enemy2"));
}

TEST(MapMarker, HideIconIsAnOperationByName) {
  Level l;
  MapMarker& m = *l.enemy[0]->get<MapMarker>();
  // Goes through the type's description, so the operation's string name has to stay as it is.
  MapMarker::static_type().find_operation("hide_icon")->call(m, 0);
  EXPECT_TRUE(m.icon_hidden());
}

TEST(MapDisplay, MarkersAreGivenRelativeToThePlayer) {
  Level l;
  // Nothing has been hidden yet, so the list keeps the order the markers were made in.
  const std::vector<MapItem>& items = l.map->markers();
  // An ASSERT, because the lines below index up to items[3]. Item 0 is the player and items 1 to 3
  // are the enemies.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].offset, Vec3(3, 0, 0));
  EXPECT_EQ(items[1].map, Vec2(3, 0));
  // Enemy1's offset is (0, 5, 4); the map takes its x and z.
  EXPECT_EQ(items[2].map, Vec2(0, 4));  // height does not count on the map
  EXPECT_TRUE(items[1].in_view);
  EXPECT_FALSE(items[3].in_view);  // 90 units away; 40 × tan 30° ≈ 23 shown
  EXPECT_EQ(items[0].icon, "player");
}

TEST(MapDisplay, CentresOnItsPlayerElseOnTheObjectWithItsTagElseOnNothing) {
  Level l;
  EXPECT_EQ(l.map->centre(), l.player) << "tagged as the display's player_tag says";
  l.map->player = l.enemy[0]->ref();
  EXPECT_EQ(l.map->centre(), l.enemy[0]) << "the player field comes first";
  // The reference is emptied so that the tag decides again; no object here is tagged "Hero".
  l.map->player = ObjectRef();
  l.map->player_tag = "Hero";
  EXPECT_EQ(l.map->centre(), nullptr);
  l.map->player_tag.clear();
  EXPECT_EQ(l.map->centre(), nullptr) << "the engine knows no tag of its own";
}

TEST(MapDisplay, TurningWithThePlayerPutsItsForwardAtTheTop) {
  Level l;
  l.map->turn_with_player = true;
  // The player's right is now -Z, so Enemy1, 4 units along +Z, lands at x = -4.
  l.player->transform().set_rotation(euler_degrees(Vec3(0, 90, 0)));  // facing +X
  const std::vector<MapItem>& items = l.map->markers();
  EXPECT_NEAR(items[1].map.x, 0.0f, 1e-5f);  // Enemy0 is straight ahead
  EXPECT_NEAR(items[1].map.y, 3.0f, 1e-5f);
  EXPECT_NEAR(items[2].map.x, -4.0f, 1e-5f);  // Enemy1 (+Z) is on the left
}

TEST(MapDisplay, TheCameraHeightComesFromTheStoreAndGoesBackWhenChanged) {
  auto store = Preferences::open_in_memory();
  store->set_real(MapDisplay::kHeightKey, 75.0f);
  // The store is moved into the world, so from here on it is reached through l.prefs.
  Level l(std::move(store));
  EXPECT_EQ(l.map->camera_height, 40.0f);  // read when it starts, not before
  l.world.frame(kDt);
  EXPECT_EQ(l.map->camera_height, 75.0f);
  // One zoom step takes 10 off the height, and the new value is stored at once.
  l.map->zoom_in();
  EXPECT_EQ(l.map->camera_height, 65.0f);
  EXPECT_EQ(l.prefs->get_real(MapDisplay::kHeightKey), 65.0f);
  // Heights stop at 200, and it is the limited value that gets stored, not the 1000 asked for.
  l.map->set_camera_height(1000.0f);
  EXPECT_EQ(l.prefs->get_real(MapDisplay::kHeightKey), 200.0f);
}

TEST(MapDisplay, WithNothingStoredTheScenesHeightStaysAndNothingIsWritten) {
  Level l;
  l.world.frame(kDt);
  EXPECT_EQ(l.map->camera_height, 40.0f);
  EXPECT_FALSE(l.prefs->has_key(MapDisplay::kHeightKey));
  // Setting the height it already has is no change, so no key is written. A stored key would
  // replace the scene's own height at the next start.
  l.map->set_camera_height(40.0f);
  EXPECT_FALSE(l.prefs->has_key(MapDisplay::kHeightKey));
}

}  // namespace
}  // namespace wb::test
