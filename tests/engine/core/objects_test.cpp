/*
 * Exercises how a world finds, links, places, spawns and removes its objects. Finds by type and by
 * tag follow activity, so most tests create objects, awaken them, change one thing and ask again;
 * the answer must change at once. Removal is different: it is requested first and carried out by
 * the next frame, which is why those tests run a frame before they look. The remaining tests cover
 * component lookup by type, names and paths, transforms under parents, and what a const world
 * hands out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <type_traits>

#include "recorder.hpp"

namespace wb::test {
namespace {

class Marker : public Component {
  WB_TYPE(Marker)
};
const TypeInfo& Marker::static_type() {
  static const TypeInfo info = describe<Marker>("Marker").build();
  return info;
}

TEST(Find, ByTypeAndTagSeeOnlyActiveObjects) {
  World world;
  Object& a = world.create_object("a");
  a.add<Marker>();
  a.set_tag("Player");
  world.awaken(a);
  Object& b = world.create_object("b");
  b.add<Marker>();
  b.set_tag("Player");
  // Made inactive before it is awakened, so b must stay out of the finds although it carries the
  // same component and tag as a.
  b.set_active(false);
  world.awaken(b);

  EXPECT_EQ(&world.find<Marker>()->object(), &a);
  EXPECT_EQ(world.find_with_tag("Player"), &a);
  a.set_active(false);
  EXPECT_EQ(world.find<Marker>(), nullptr);
  EXPECT_EQ(world.find_with_tag("Player"), nullptr);
  // Both objects were inactive just before, so b can be found now only if activation itself enters
  // it under its type and tag.
  b.set_active(true);
  EXPECT_EQ(&world.find<Marker>()->object(), &b);
  EXPECT_EQ(world.find_with_tag("Player"), &b);
  // Retagging has to take the object out of the old tag as well as put it into the new one.
  b.set_tag("Enemy");
  EXPECT_EQ(world.find_with_tag("Player"), nullptr);
  EXPECT_EQ(world.find_with_tag("Enemy"), &b);
  EXPECT_EQ(world.find_all<Marker>().size(), 1u);
}

// A tag given to an object that is already active (the runner's `set T Object.tag`) is found
// at once, and one taken away is not; an inactive object's new tag waits for it.
TEST(Find, ATagSetOnAnActiveObjectIsFoundAndOneClearedIsNot) {
  World world;
  Object& a = world.create_object("a");
  world.awaken(a);
  a.set_tag("Marked");
  EXPECT_EQ(world.find_with_tag("Marked"), &a);
  a.set_tag("");
  EXPECT_EQ(world.find_with_tag("Marked"), nullptr);
  EXPECT_TRUE(world.find_all_with_tag("").empty());
  a.set_active(false);
  a.set_tag("Marked");
  EXPECT_EQ(world.find_with_tag("Marked"), nullptr);
  a.set_active(true);
  EXPECT_EQ(world.find_with_tag("Marked"), &a);
  EXPECT_EQ(world.find_all_with_tag("Marked").size(), 1u);
}

// Finds by tag remember the tag found last; each answer must still be that tag's own.
TEST(Find, TagsAskedInTurnOrBeforeAnyObjectHasThemAnswerForThemselves) {
  World world;
  // Asks for a missing tag on purpose, so that a remembered miss would show later, when an object
  // does get this tag.
  EXPECT_EQ(world.find_with_tag("Boss"), nullptr);  // asked before anything has it
  Object& player = world.create_object("player");
  player.set_tag("Player");
  world.awaken(player);
  Object& second = world.create_object("second");
  second.set_tag("Player2");
  world.awaken(second);
  // The second round repeats the questions after another tag was asked last, so an answer kept
  // from the previous find would be caught.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(world.find_with_tag("Player"), &player);
    EXPECT_EQ(world.find_with_tag("Player2"), &second);
    // A beginning shared by both tags matches neither: tags are compared whole, which also keeps
    // Player apart from Player2.
    EXPECT_EQ(world.find_with_tag("Play"), nullptr);
  }
  Object& boss = world.create_object("boss");
  boss.set_tag("Boss");
  world.awaken(boss);
  EXPECT_EQ(world.find_with_tag("Boss"), &boss);
  // Asked twice so that both a fresh lookup and a repeat of the last tag are covered.
  EXPECT_EQ(world.find_with_tag("Boss"), &boss);
  boss.set_tag("Player");  // joins the tag found just before
  EXPECT_EQ(world.find_with_tag("Boss"), nullptr);
  EXPECT_EQ(world.find_all_with_tag("Player").size(), 2u);
}

TEST(Find, ObjectsUnderAnInactiveParentAreNotFound) {
  World world;
  Object& parent = world.create_object("parent");
  Object& child = world.create_object("child", &parent);
  child.add<Marker>();
  child.set_tag("Enemy");
  // Only the parent is awakened; the child below it becomes findable with it.
  world.awaken(parent);
  EXPECT_NE(world.find_with_tag("Enemy"), nullptr);
  parent.set_active(false);
  EXPECT_EQ(world.find_with_tag("Enemy"), nullptr);
  EXPECT_EQ(world.find<Marker>(), nullptr);
  world.remove(parent);
  world.frame(kDt);
  // The child was already hidden by its inactive parent, so this checks that removing the parent
  // leaves no entry of the child behind.
  EXPECT_EQ(world.find_all_with_tag("Enemy").size(), 0u);
}

// get<T> finds a T or a type derived from it; a final type, of which nothing derives, is
// found by its exact type.
class Shape : public Component {
  WB_TYPE(Shape)
};
const TypeInfo& Shape::static_type() {
  static const TypeInfo info = describe<Shape>("Shape").build();
  return info;
}
// Both final and derived: asking for Round can compare exact types, while asking for Shape must
// still accept it.
class Round final : public Shape {
  WB_TYPE(Round)
};
const TypeInfo& Round::static_type() {
  static const TypeInfo info = describe<Round>("Round").build();
  return info;
}
class Lone final : public Component {
  WB_TYPE(Lone)
};
const TypeInfo& Lone::static_type() {
  static const TypeInfo info = describe<Lone>("Lone").build();
  return info;
}

TEST(Objects, GetFindsTheTypeOrOneDerivedFromIt) {
  World world;
  Object& o = world.create_object("o");
  EXPECT_EQ(o.get<Round>(), nullptr);
  EXPECT_EQ(o.get<Shape>(), nullptr);
  // An unrelated component comes first, so the lookups below have to pass over it.
  o.add<Marker>();
  Round& round = o.add<Round>();
  Lone& lone = o.add<Lone>();
  EXPECT_EQ(o.get<Round>(), &round);
  EXPECT_EQ(o.get<Shape>(), &round) << "a Round is a Shape";
  EXPECT_EQ(o.get<Lone>(), &lone);
  Object& plain = world.create_object("plain");
  plain.add<Shape>();
  EXPECT_EQ(plain.get<Round>(), nullptr) << "a Shape is not a Round";
  EXPECT_NE(plain.get<Shape>(), nullptr);
}

TEST(Objects, FindChildAndPathsFollowNames) {
  World world;
  Object& canvas = world.create_object("Canvas");
  Object& menu = world.create_object("Menu", &canvas);
  Object& play = world.create_object("Play", &menu);
  world.awaken(canvas);
  EXPECT_EQ(canvas.find_child("Menu"), &menu);
  EXPECT_EQ(canvas.find_child("Play"), nullptr);  // direct children only
  EXPECT_EQ(world.find_path("/Canvas/Menu/Play"), &play);
  EXPECT_EQ(world.find_path("/Canvas/Nope"), nullptr);
  EXPECT_EQ(play.path(), "/Canvas/Menu/Play");
}

TEST(Objects, TransformsComposeThroughParents) {
  World world;
  Object& parent = world.create_object("parent");
  Object& child = world.create_object("child", &parent);
  parent.transform().set_local_position({10, 0, 0});
  parent.transform().set_local_rotation(euler_degrees({0, 90, 0}));
  child.transform().set_local_position({0, 0, 1});
  Vec3 p = child.transform().position();
  // The parent's quarter turn about the up axis carries the child's offset (0, 0, 1) to (1, 0, 0);
  // adding the parent's 10 gives x = 11 and z = 0.
  EXPECT_NEAR(p.x, 11.0f, 1e-5);
  EXPECT_NEAR(p.z, 0.0f, 1e-5);
  Vec3 f = child.transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5);
  // Sets a world position under a moved and turned parent, so the local position has to be worked
  // back through the parent.
  child.transform().set_position({0, 0, 0});
  EXPECT_NEAR(glm::length(child.transform().position()), 0.0f, 1e-5);
  std::uint64_t before = child.transform().version();
  parent.transform().set_local_position({0, 1, 0});
  // Moving the parent raises the child's version too, so comparing versions on the child is enough
  // to notice a move from above.
  EXPECT_GT(child.transform().version(), before);
}

TEST(Objects, ReparentingKeepsTheWorldPose) {
  World world;
  Object& a = world.create_object("a");
  Object& b = world.create_object("b");
  a.transform().set_local_position({1, 2, 3});
  b.transform().set_local_position({5, 0, 0});
  b.set_parent(&a);
  Vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 5.0f, 1e-5);
  // World x stays 5 under a parent at x = 1, so the local x becomes 5 - 1 = 4.
  EXPECT_NEAR(b.transform().local_position().x, 4.0f, 1e-5);
  // With a parent, b is no longer a root; a is the one left.
  EXPECT_EQ(world.roots().size(), 1u);
}

TEST(Objects, SpawnBuildsAFreshCopyOfATemplateAtAPose) {
  World world;
  Journal j;
  // The template only builds and returns the root. It never awakens it, so the create and enable
  // hooks in the journal come from the spawn.
  CodeTemplate blood([&](World& w) {
    Object& root = w.create_object("blood");
    Recorder& r = root.add<Recorder>();
    // The journal and label are set before the hooks run, as the create hook already writes with
    // them.
    r.journal = &j;
    r.label = "blood";
    w.create_object("drop", &root);
    return &root;
  });
  Object* first = world.spawn(blood, {1, 0, 2}, euler_degrees({0, 180, 0}));
  Object* second = world.spawn(blood, {3, 0, 0}, identity_rotation());
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_NEAR(first->transform().position().z, 2.0f, 1e-5);
  // A half turn about the up axis sends forward from +z to -z.
  EXPECT_NEAR(first->transform().forward().z, -1.0f, 1e-5);
  EXPECT_NE(second->find_child("drop"), nullptr);
  // One create and enable pair per spawn shows that the builder ran anew for each copy.
  EXPECT_THAT(j.take(), ::testing::ElementsAre("blood create", "blood enable", "blood create",
                                               "blood enable"));
}

TEST(Objects, SlotsAreReusedWithoutRevivingOldHandles) {
  World world;
  Object& a = world.create_object("a");
  world.awaken(a);
  ObjectRef old = a.ref();
  world.remove(a);
  // The frame carries out the removal and frees the slot; without it the next object could not
  // take the same index.
  world.frame(kDt);
  Object& b = world.create_object("b");
  // The old and new objects share an index, so the index alone cannot tell a stale handle from a
  // live one.
  EXPECT_EQ(b.id().index, old.id().index);
  EXPECT_FALSE(old.get());
  EXPECT_TRUE(b.ref().get());
}

// Readers of a const World (the draw) get the same objects and components as everyone
// else, read-only: nothing found through a const World can change it.
TEST(Objects, AConstWorldFindsTheSameThingsReadOnly) {
  World world;
  Journal j;
  Recorder& r = add_recorder(world, j, "a");
  r.object().set_tag("Marked");
  const World& reader = world;

  // These checks run at compile time: an overload that returned a mutable pointer would stop the
  // build.
  static_assert(std::is_same_v<decltype(reader.find_path("/a")), const Object*>);
  static_assert(std::is_same_v<decltype(reader.resolve(ObjectId{})), const Object*>);
  static_assert(std::is_same_v<decltype(reader.find_with_tag("Marked")), const Object*>);
  static_assert(std::is_same_v<decltype(reader.find<Recorder>()), const Recorder*>);
  static_assert(std::is_same_v<decltype(reader.find(Recorder::static_type())), const Component*>);
  static_assert(std::is_same_v<decltype(*reader.find_all<Recorder>().begin()), const Recorder*>);
  // Const on both levels: a reader can change neither the object nor the entry in the list.
  static_assert(std::is_same_v<decltype(reader.roots()[0]), const Object* const&>);
  static_assert(
      std::is_same_v<decltype(reader.find_all_with_tag("Marked")[0]), const Object* const&>);
  static_assert(std::is_same_v<decltype(reader.system<System>()), const System*>);

  EXPECT_EQ(reader.find_path("/a"), &r.object());
  EXPECT_EQ(reader.resolve(r.object().id()), &r.object());
  EXPECT_EQ(reader.find_with_tag("Marked"), &r.object());
  EXPECT_EQ(reader.find<Recorder>(), &r);
  EXPECT_EQ(*reader.find_all<Recorder>().begin(), &r);
  // Stops the test here if the list is empty, before its first element is read.
  ASSERT_EQ(reader.roots().size(), 1u);
  EXPECT_EQ(reader.roots()[0], &r.object());
  EXPECT_EQ(reader.find_all_with_tag("Marked").size(), 1u);
}

}  // namespace
}  // namespace wb::test
