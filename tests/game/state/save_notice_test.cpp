/*
 * Checks that a warning bar is shown exactly while saved progress cannot reach disk. Each test
 * opens a store in its own temporary folder, hands it to a Screen, steps the world's frames and
 * reads whether the bar is active. Write failures come from fault settings shared through
 * faults(), so they are set before the store opens and cleared partway through.
 */
#include "game/state/save_notice.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>

#include "../../engine/platform/faulty_vfs.hpp"
#include "../../engine/platform/temp_dir.hpp"
#include "../frames.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"

namespace game {
namespace {

// A canvas with the notice behaviour and its hidden bar.
struct Screen {
  explicit Screen(std::unique_ptr<wb::Preferences> store)
      : prefs(world.add_system(std::move(store))) {
    wb::Object& holder = world.create_object("SaveNotice");
    bar = &world.create_object("Bar", &holder);
    bar->set_active(false);
    holder.add<SaveNotice>().notice = bar->ref();
    world.awaken(holder);
  }
  // Declared before prefs because members initialise in this order, and prefs refers to the store
  // that world takes over.
  wb::World world;
  wb::Preferences& prefs;
  wb::Object* bar = nullptr;
};

TEST(SaveNotice, StaysHiddenWhileProgressIsSaved) {
  wb::test::TempDir dir;
  Screen screen(wb::Preferences::open(dir.path()));
  test::run(screen.world, 1.0);
  EXPECT_FALSE(screen.bar->active_self());
}

TEST(SaveNotice, ShowsWhileTheStoreCannotWriteAndHidesOnceItCan) {
  wb::test::TempDir dir;
  // The temporary store is destroyed at the end of this statement, before the faulty one opens the
  // same folder.
  wb::Preferences::open(dir.path())->set_int("coins", 40);
  const char* vfs = wb::test::faulty_vfs();
  wb::test::faults().refuse_write_open = true;
  Screen screen(wb::Preferences::open(dir.path(), vfs));
  screen.world.frame(test::kDt);
  EXPECT_TRUE(screen.bar->active_self()) << "shown from the first frame";
  screen.prefs.set_int("coins", 90);
  test::run(screen.world, wb::Preferences::kRetrySeconds * 2);
  EXPECT_TRUE(screen.bar->active_self());

  wb::test::faults() = wb::test::Faults{};
  // The extra 0.1 s carries the run past a full retry interval, wherever the last retry fell.
  test::run(screen.world, wb::Preferences::kRetrySeconds + 0.1);
  EXPECT_FALSE(screen.bar->active_self());
  // What waited in memory has reached the file (read here by a second, read-only copy).
  EXPECT_EQ(wb::Preferences::open(dir.path())->get_int("coins"), 90);
}

TEST(SaveNotice, ShowsForTheWholeRunOfASecondCopy) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the folder lock that keeps a second copy out is the desktop's; a WebAssembly "
                  "file system has none";
#endif
  wb::test::TempDir dir;
  // Stays alive to the end of the test, so the second store never gets the folder.
  auto first = wb::Preferences::open(dir.path());
  Screen screen(wb::Preferences::open(dir.path()));
  test::run(screen.world, wb::Preferences::kRetrySeconds * 3);
  EXPECT_TRUE(screen.bar->active_self());
}

}  // namespace
}  // namespace game
