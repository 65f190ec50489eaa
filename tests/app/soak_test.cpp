// The monkey and the state digest over the real game: the same seed gives the same run to
// the last field, and another input gives another digest.

#include <gtest/gtest.h>

#include "app/monkey.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

using test::FreshGame;

// A game from a fresh save whose menu does not ask for the intro.
class Game : public FreshGame {
 public:
  Game() {
    if (opened()) {
      world().system<wb::Preferences>()->set_int("IntoCut", 1);
    }
  }
};

TEST(Digest, SameInputsSameDigestAndAPressChangesIt) {
  SKIP_WITHOUT_SOURCE();
  Game a;
  Game b;
  Game pressed;
  ASSERT_TRUE(a.opened() && b.opened() && pressed.opened());
  for (Game* g : {&a, &b, &pressed}) {
    g->frames(30);
  }
  EXPECT_EQ(a.digest(), b.digest());

  // The menu's first level button: choosing it changes what the menu holds.
  wb::Object* play = pressed.world().find_path("/Canvas/Home/Play");
  ASSERT_NE(play, nullptr) << "the menu's play button moved; update the test";
  ASSERT_TRUE(play->get<wb::Button>()->click());
  for (Game* g : {&a, &b, &pressed}) {
    g->frames(30);
  }
  EXPECT_EQ(a.digest(), b.digest());
  EXPECT_NE(a.digest(), pressed.digest());
}

TEST(Digest, CoversSavedKeys) {
  SKIP_WITHOUT_SOURCE();
  Game a;
  ASSERT_TRUE(a.opened());
  a.frames(2);
  const std::uint64_t before = a.digest();
  a.world().system<wb::Preferences>()->set_int("coins", 123);
  EXPECT_NE(a.digest(), before);
}

TEST(Monkey, SameSeedSameRunThroughEveryScene) {
  SKIP_WITHOUT_SOURCE();
  std::uint64_t digests[2] = {};
  MonkeyCounts counts[2];
  for (int run = 0; run < 2; ++run) {
    FreshGame game(7);
    ASSERT_TRUE(game.opened());
    Monkey monkey(game.world(), 7);
    for (int i = 0; i < 6000; ++i) {
      monkey.step();
      game.world().frame(1.0 / 60.0);
    }
    digests[run] = game.digest();
    counts[run] = monkey.counts();
  }
  EXPECT_EQ(digests[0], digests[1]);
  EXPECT_EQ(counts[0].presses, counts[1].presses);
  EXPECT_EQ(counts[0].scenes_loaded, counts[1].scenes_loaded);
  EXPECT_GT(counts[0].presses, 100);
  EXPECT_GT(counts[0].scenes_loaded, 1);
  // Actions of the controls and panels opened and backed out of, not only taps.
  EXPECT_EQ(counts[0].actions, counts[1].actions);
  EXPECT_GT(counts[0].actions, 10);
  EXPECT_GT(counts[0].panels, 0);
}

}  // namespace
}  // namespace app
