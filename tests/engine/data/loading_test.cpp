// Scenes read from a content folder become objects with their fields, references and event
// lists; templates spawn as separate trees.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "test_types.hpp"

namespace wb::test {
namespace {

// One step at 60 frames a second. Every load_scene here is followed by one frame of this length
// before the scene's objects are looked up.
constexpr double kDt = 1.0 / 60.0;

// The folder is found from WB_SOURCE_DIR. Without that variable the path starts at ".", so the
// tests must then be run from the top of the source tree.
std::filesystem::path testdata(const char* name) {
  const char* root = std::getenv("WB_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "tests/engine/data/testdata" / name;
}

// Comparing texts instead of LoadError values makes a failed IsEmpty() print the messages
// themselves.
std::vector<std::string> texts(const std::vector<LoadError>& errors) {
  std::vector<std::string> out;
  for (const LoadError& e : errors) {
    out.push_back(e.text());
  }
  return out;
}

// Opens the "good" folder, installs it in a world and leaves scene Hall loaded and one frame old.
// The order matters: types and asset kinds are registered before open, which is given both, and
// the content is installed before the world is asked for a scene by name.
class GoodContent : public ::testing::Test {
 protected:
  void SetUp() override {
    register_test_types(types);
    register_test_assets(kinds);
    content = Content::open(testdata("good"), types, kinds);
    // A fatal failure in SetUp keeps the test body from running, so each test may rely on content
    // that opened without errors and a loaded Hall.
    ASSERT_THAT(texts(content->errors()), ::testing::IsEmpty());
    content->install(world);
    ASSERT_TRUE(world.load_scene("Hall"));
    world.frame(kDt);
  }

  // The path must name an object in the loaded scene. ASSERT macros only work in functions
  // returning void, so EXPECT_NE prints the path here, ahead of the dereference.
  Object& at(std::string_view path) {
    Object* o = world.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  // Members are destroyed in reverse order, so the world goes first, then the content, and the two
  // registries that open was given go last.
  TypeRegistry types;
  AssetKinds kinds;
  std::unique_ptr<Content> content;
  World world;
};

// Build numbers count from 0 in the order of the list: Hall is 0 and Yard is 1. The same numbers
// are accepted by load_scene.
TEST_F(GoodContent, BuildListComesFromBuildFile) {
  ASSERT_EQ(content->build_list().size(), 2u);
  EXPECT_EQ(world.build_list().find(1)->name, "Yard");
  EXPECT_EQ(world.active_scene().build_number, 0);
  EXPECT_EQ(world.active_scene().name, "Hall");
}

// Roots are expected in a fixed order. The root object called Yard belongs to scene Hall and is
// not the scene Yard of the build list, whose own object is /Gate.
TEST_F(GoodContent, ObjectsHaveNamesTagsActivityAndTransforms) {
  std::vector<std::string> roots;
  for (Object* r : world.roots()) {
    roots.push_back(r->name());
  }
  EXPECT_THAT(roots, ::testing::ElementsAre("Hall", "Yard", "Guard1", "Guard"));

  Object& hall = at("/Hall");
  EXPECT_EQ(hall.tag(), "Room");
  EXPECT_EQ(hall.transform().local_position(), Vec3(1, 2, 3));
  EXPECT_EQ(hall.transform().local_scale(), Vec3(2, 2, 2));
  // The rotated forward axis carries rounding error, so it is compared by distance with a small
  // tolerance, while position and scale are compared exactly.
  EXPECT_NEAR(distance(hall.transform().forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_TRUE(hall.active_in_hierarchy());

  Object& shelf = at("/Hall/Shelf");
  // The object's own active flag and the component's enabled flag are separate settings, and both
  // are off here. Other tests still reach this lamp through references and events.
  EXPECT_FALSE(shelf.active_self());
  EXPECT_FALSE(shelf.get<Lamp>()->enabled());
  EXPECT_EQ(at("/Guard1").tag(), "Enemy");
  EXPECT_EQ(at("/Guard1/Hand").transform().position(), Vec3(5, 1, 0));
}

TEST_F(GoodContent, FieldsOfEveryKindAreSet) {
  Door& door = *at("/Hall").get<Door>();
  EXPECT_EQ(door.count, 7);
  EXPECT_FLOAT_EQ(door.speed, 2.5f);
  EXPECT_TRUE(door.locked);
  // The value looks like a number, but the field is a string and must hold the text "12".
  EXPECT_EQ(door.label, "12");
  // The file gives the mode by name, which is looked up in the list passed to enum_field in Door's
  // description.
  EXPECT_EQ(door.mode, Door::Mode::opening);
  EXPECT_EQ(door.offset, Vec3(0, 1.5f, -2));
  EXPECT_THAT(door.codes, ::testing::ElementsAre(3, -4, 5));
  EXPECT_FLOAT_EQ(at("/Hall/Shelf").get<Lamp>()->brightness, 0.5f);
  EXPECT_FLOAT_EQ(at("/Yard").get<Lamp>()->brightness, 1.0f);  // the class default
}

TEST_F(GoodContent, ReferencesPointAtTheNamedObjectsAndComponents) {
  Door& door = *at("/Hall").get<Door>();
  Object& shelf = at("/Hall/Shelf");
  // Comparing addresses shows that the reference reaches this very object and not an equal copy.
  EXPECT_EQ(door.target.get(), &shelf);
  ASSERT_EQ(door.panels.size(), 3u);
  EXPECT_EQ(door.panels[0].get(), &shelf);
  EXPECT_EQ(door.panels[1].get(), &at("/Yard"));
  // A reference may lead back to the object that holds the component: this Door sits on /Hall
  // itself.
  EXPECT_EQ(door.panels[2].get(), &at("/Hall"));
  // The shelf is inactive and its lamp disabled, yet the reference resolves. A component reference
  // yields the Lamp, where target above yields the object.
  EXPECT_EQ(door.lamp.get(), shelf.get<Lamp>());
  ASSERT_EQ(door.lamps.size(), 2u);
  EXPECT_EQ(door.lamps[0].get(), shelf.get<Lamp>());
  EXPECT_EQ(door.lamps[1].get(), at("/Yard").get<Lamp>());
}

// Equality of shared pointers compares addresses, so each match below proves that two users hold
// one asset and not two with equal colours. Blue is reached three ways: from this door's list,
// from the guard's door and by asking the content for its path.
TEST_F(GoodContent, AssetsAreLoadedOnceAndShared) {
  Door& door = *at("/Hall").get<Door>();
  ASSERT_NE(door.paint, nullptr);
  EXPECT_EQ(door.paint->colour, Vec3(1, 0, 0));
  EXPECT_EQ(door.paint->path(), "paints/red");
  ASSERT_EQ(door.paints.size(), 2u);
  EXPECT_EQ(door.paints[0], door.paint);
  EXPECT_EQ(door.paints[1], at("/Guard1").get<Door>()->paint);
  EXPECT_EQ(door.paints[1], content->asset("paints/blue"));
  // The field holds the template itself, the same one find_template returns; nothing has been
  // spawned from it.
  EXPECT_EQ(door.spawn, content->find_template("templates/guard"));
}

TEST_F(GoodContent, RaisingAnEventListRunsEachOperationWithItsInteger) {
  Door& door = *at("/Hall").get<Door>();
  Door& guard = *at("/Guard1").get<Door>();
  Lamp& lamp = *at("/Hall/Shelf").get<Lamp>();
  // One raise reaches three targets: the lamp is toggled once, this door gets level 6 and the
  // guard's door gets level 2. Each entry thus carries its own target and integer. The lamp is
  // called even though it is disabled on an inactive object.
  door.on_open.raise();
  EXPECT_EQ(lamp.toggles, 1);
  EXPECT_THAT(door.levels, ::testing::ElementsAre(6));
  EXPECT_THAT(guard.levels, ::testing::ElementsAre(2));
}

// Guard1 and Guard share their wiring but not their values. Guard1 has count 11 and a target in
// the scene, while Guard keeps the class default 0 and a target on its own Hand.
TEST_F(GoodContent, InstanceOverridesChangeOnlyThatInstance) {
  Door& first = *at("/Guard1").get<Door>();
  Door& second = *at("/Guard").get<Door>();
  EXPECT_EQ(first.count, 11);
  EXPECT_EQ(second.count, 0);
  EXPECT_EQ(first.target.get(), &at("/Yard"));
  EXPECT_EQ(second.target.get(), &at("/Guard/Hand"));
  EXPECT_FLOAT_EQ(at("/Guard1/Hand/Lamp").get<Lamp>()->brightness, 0.75f);
  EXPECT_FLOAT_EQ(at("/Guard/Hand/Lamp").get<Lamp>()->brightness, 0.25f);
  // References inside each instance stay inside it.
  EXPECT_EQ(first.lamp.get(), at("/Guard1/Hand/Lamp").get<Lamp>());
  EXPECT_EQ(second.lamp.get(), at("/Guard/Hand/Lamp").get<Lamp>());
  // Only the first guard's list is raised, so a toggle on the second lamp would mean the two
  // instances share a target.
  first.on_open.raise();
  EXPECT_EQ(at("/Guard1/Hand/Lamp").get<Lamp>()->toggles, 1);
  EXPECT_EQ(at("/Guard/Hand/Lamp").get<Lamp>()->toggles, 0);
  EXPECT_THAT(first.levels, ::testing::ElementsAre(9));
}

TEST_F(GoodContent, SpawningATemplateTwiceGivesTwoTreesWiredToThemselves) {
  std::shared_ptr<const Template> guard = content->find_template("templates/guard");
  ASSERT_NE(guard, nullptr);
  // No frame runs between the spawns and the checks, so a spawned tree must be complete and wired
  // as soon as spawn returns.
  Object* a = world.spawn(*guard, Vec3(10, 0, 0), identity_rotation());
  Object* b = world.spawn(*guard, Vec3(20, 0, 0), identity_rotation());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  Door& da = *a->get<Door>();
  Door& db = *b->get<Door>();
  Object* hand_a = a->find_child("Hand");
  Object* hand_b = b->find_child("Hand");
  EXPECT_EQ(da.target.get(), hand_a);
  EXPECT_EQ(db.target.get(), hand_b);
  // The hand stands one unit above its root, so a root spawned at (10, 0, 0) puts it at (10, 1, 0)
  // in world space.
  EXPECT_EQ(hand_a->transform().position(), Vec3(10, 1, 0));
  Lamp& lamp_a = *hand_a->find_child("Lamp")->get<Lamp>();
  Lamp& lamp_b = *hand_b->find_child("Lamp")->get<Lamp>();
  EXPECT_EQ(da.lamp.get(), &lamp_a);

  da.on_open.raise();
  EXPECT_EQ(lamp_a.toggles, 1);
  EXPECT_EQ(lamp_b.toggles, 0);
  EXPECT_THAT(da.levels, ::testing::ElementsAre(9));
  // Raising the first tree's event must record nothing on the second tree's door.
  EXPECT_THAT(db.levels, ::testing::IsEmpty());
  EXPECT_TRUE(a->active_in_hierarchy());
}

// A squad holds two guards, Left and Right. Two squads are spawned so that a reference can go
// wrong in two ways: to the other guard of its squad, or to the same guard in the other squad.
TEST_F(GoodContent, TemplatesInsideTemplatesKeepEachCopyWiredToItself) {
  std::shared_ptr<const Template> squad = content->find_template("templates/squad");
  ASSERT_NE(squad, nullptr);
  Object* first = world.spawn(*squad, Vec3(0, 0, 10), identity_rotation());
  Object* second = world.spawn(*squad, Vec3(0, 0, 20), identity_rotation());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (Object* squad_root : {first, second}) {
    Object* left = squad_root->find_path("Left");
    Object* right = squad_root->find_path("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    Door& door = *squad_root->get<Door>();
    // The squad's own door points into a nested guard, so its references must be resolved through
    // the inner tree of the same copy.
    EXPECT_EQ(door.target.get(), left->find_path("Hand"));
    ASSERT_EQ(door.lamps.size(), 2u);
    EXPECT_EQ(door.lamps[0].get(), left->find_path("Hand/Lamp")->get<Lamp>());
    EXPECT_EQ(door.lamps[1].get(), right->find_path("Hand/Lamp")->get<Lamp>());
    // The override on Right points at its own squad's Left; Left keeps the guard's wiring.
    EXPECT_EQ(right->get<Door>()->target.get(), left);
    EXPECT_EQ(left->get<Door>()->target.get(), left->find_path("Hand"));
    // Right stands 2 along x from its squad's root. For the first squad that is (0, 0, 10) + (2,
    // 0, 0) = (2, 0, 10).
    EXPECT_EQ(right->transform().position(), squad_root->transform().position() + Vec3(2, 0, 0));
  }
  // Raising one of the four guards must toggle one lamp; the checks cover the same guard in the
  // other squad and the other guard in this one.
  first->find_path("Left")->get<Door>()->on_open.raise();
  EXPECT_EQ(first->find_path("Left/Hand/Lamp")->get<Lamp>()->toggles, 1);
  EXPECT_EQ(second->find_path("Left/Hand/Lamp")->get<Lamp>()->toggles, 0);
  EXPECT_EQ(first->find_path("Right/Hand/Lamp")->get<Lamp>()->toggles, 0);
}

TEST_F(GoodContent, LoadingASceneAgainBuildsFreshObjects) {
  // The reference is taken while the object lives. It must test false once the next scene has
  // replaced the object.
  ObjectRef old_hall = world.find_path("/Hall")->ref();
  // This changes the live object alone. The later reload must bring back 7 from the file, which
  // shows that objects are built anew from the data.
  at("/Hall").get<Door>()->count = 99;
  ASSERT_TRUE(world.load_scene("Yard"));
  world.frame(kDt);
  EXPECT_FALSE(old_hall);
  EXPECT_NE(world.find_path("/Gate"), nullptr);
  // Scenes load by build number as well as by name; 0 is Hall.
  ASSERT_TRUE(world.load_scene(0));
  world.frame(kDt);
  EXPECT_EQ(at("/Hall").get<Door>()->count, 7);
  EXPECT_EQ(world.find_path("/Gate"), nullptr);
}

TEST_F(GoodContent, CheckFindsNothingWrong) {
  // SetUp has already shown that opening gives no errors; this covers the separate check() pass.
  EXPECT_THAT(texts(content->check()), ::testing::IsEmpty());
}

// The files of a folder, counting how often each one is read.
class CountingFiles final : public ContentFiles {
 public:
  // The map belongs to the caller, so the counts can still be read after this object has been
  // moved into the content. The map must outlive it.
  CountingFiles(std::unique_ptr<ContentFiles> inner, std::map<std::string, int>& reads)
      : inner_(std::move(inner)), reads_(reads) {}
  std::optional<std::string> read(const std::string& path) const override {
    // Counted before the inner read, so a try at a missing path would also add an entry.
    ++reads_[path];
    return inner_->read(path);
  }
  std::vector<std::string> list() const override { return inner_->list(); }

 private:
  std::unique_ptr<ContentFiles> inner_;
  std::map<std::string, int>& reads_;
};

TEST(ContentFolder, OpeningAndCheckingReadEachFileOnce) {
  TypeRegistry types;
  register_test_types(types);
  AssetKinds kinds;
  register_test_assets(kinds);
  std::map<std::string, int> reads;
  // The map is declared before the content and so is destroyed after it. The scene counts are
  // looked at once after opening, and all counts again after check(), which must therefore reuse
  // what opening read.
  auto content = Content::open(
      std::make_unique<CountingFiles>(ContentFiles::folder(testdata("good")), reads), types, kinds);
  EXPECT_EQ(reads["scenes/hall.yaml"], 1);
  EXPECT_EQ(reads["scenes/yard.yaml"], 1);
  EXPECT_THAT(texts(content->check()), ::testing::IsEmpty());
  EXPECT_EQ(reads.size(), 7u);  // every file of the folder
  for (const auto& [path, count] : reads) {
    EXPECT_EQ(count, 1) << path;
  }
}

// A fresh AssetKinds already knows "template" in folder "templates". A second add is refused when
// either its kind or its folder is taken, even if the other is new.
TEST(AssetKindsTest, KindsAndFoldersAreUnique) {
  AssetKinds kinds;
  auto loader = [](const YamlNode&, const std::string&, ErrorSink&) -> AssetPtr {
    return std::make_shared<Paint>();
  };
  EXPECT_NE(kinds.find_kind("template"), nullptr);
  EXPECT_EQ(kinds.find_folder("templates")->kind, "template");
  EXPECT_TRUE(kinds.add("paint", "paints", loader));
  EXPECT_FALSE(kinds.add("paint", "other", loader));
  EXPECT_FALSE(kinds.add("brush", "paints", loader));
  EXPECT_FALSE(kinds.add("template", "blueprints", loader));
  // The refused calls must leave the first registration as it was.
  EXPECT_EQ(kinds.find_folder("paints")->kind, "paint");
}

}  // namespace
}  // namespace wb::test
