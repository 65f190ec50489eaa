// Where the world keeps its objects and components: things of one kind side by side, in the
// order they were made, room given back handed out again first, and handles that see a
// removal even when the room of what went holds something new.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/world.hpp"

namespace wb::test {
namespace {

TEST(Pool, PlacesAreAlignedApartAndGivenBackFirst) {
  struct Case {
    std::size_t size;
    std::size_t alignment;
  };
  for (const Case& c : {Case{1, 1}, Case{40, 8}, Case{24, 16}, Case{100, 64}}) {
    Pool pool(c.size, c.alignment);
    std::vector<std::byte*> places;
    for (int i = 0; i < 100; ++i) {  // past the first blocks
      places.push_back(static_cast<std::byte*>(pool.take()));
    }
    std::set<std::byte*> distinct(places.begin(), places.end());
    EXPECT_EQ(distinct.size(), places.size()) << c.size;
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(places[i]) % c.alignment, 0u) << c.size;
      if (i > 0 && i < 16) {  // the first block: one after the other
        EXPECT_GE(static_cast<std::size_t>(places[i] - places[i - 1]), c.size);
        EXPECT_EQ(places[i] - places[i - 1], places[1] - places[0]) << c.size;
      }
    }
    pool.give_back(places[7]);
    pool.give_back(places[3]);
    EXPECT_EQ(pool.take(), places[3]);
    EXPECT_EQ(pool.take(), places[7]);
  }
}

class Crowd : public Component {
  WB_TYPE(Crowd)
 public:
  int number = 0;
};
const TypeInfo& Crowd::static_type() {
  static const TypeInfo info = describe<Crowd>("Crowd").field("number", &Crowd::number).build();
  return info;
}

TEST(WorldStorage, ComponentsOfATypeSitSideBySideInTheOrderTheyWereMade) {
  World world;
  TypeRegistry registry;
  registry.add(Crowd::static_type());
  std::vector<Crowd*> crowd;
  for (int i = 0; i < 12; ++i) {
    Object& o = world.create_object("member");
    // Made in code and by the registry, as a scene file makes them: the same pool.
    crowd.push_back(i % 2 ? &o.add<Crowd>() : static_cast<Crowd*>(&o.add(*registry.find("Crowd"))));
    world.awaken(o);
  }
  const auto stride =
      reinterpret_cast<std::uintptr_t>(crowd[1]) - reinterpret_cast<std::uintptr_t>(crowd[0]);
  EXPECT_GE(stride, sizeof(Crowd));
  EXPECT_LT(stride, 2 * sizeof(Crowd)) << "nothing else between them";
  for (std::size_t i = 1; i < crowd.size(); ++i) {
    EXPECT_EQ(
        reinterpret_cast<std::uintptr_t>(crowd[i]) - reinterpret_cast<std::uintptr_t>(crowd[i - 1]),
        stride);
  }
}

TEST(WorldStorage, AHandleToWhatWentSeesItGoneWhileItsRoomHoldsTheNext) {
  World world;
  Object& first = world.create_object("first");
  Crowd& gone = first.add<Crowd>();
  world.awaken(first);
  const ComponentRef<Crowd> old_ref(&gone);
  const ObjectRef old_object = first.ref();
  world.remove(first);
  world.frame(1.0 / 60.0);

  Object& second = world.create_object("second");
  Crowd& next = second.add<Crowd>();
  next.number = 7;
  world.awaken(second);
  EXPECT_EQ(static_cast<void*>(&next), static_cast<void*>(&gone)) << "the room was used again";
  EXPECT_EQ(old_ref.get(), nullptr);
  EXPECT_EQ(old_object.get(), nullptr);
  EXPECT_EQ(ComponentRef<Crowd>(&next)->number, 7);
}

}  // namespace
}  // namespace wb::test
