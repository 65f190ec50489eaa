// A scene that cannot be built as it loads is an error of the run, never an empty world that
// passes for the scene: the runner ends with exit code 1 and the scene file's errors, the
// window shows them on a screen with a way back. The case that brings it about: a record of
// a clean check whose sum was worked out again over a broken scene, so that the start
// believes the record and the scene's fault first shows as it loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/driver/run.hpp"
#include "app/session.hpp"
#include "engine/core/object.hpp"
#include "engine/data/checked_record.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr const char* kBrokenLevel =
    "objects:\n  - name: Level\n    components:\n      - type: Nope\n";
constexpr const char* kFault =
    "scenes/level.yaml:4:15: expected a component type, found unknown type 'Nope'";

class ForgedRecord : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a WebAssembly program keeps no record of a clean check (it has no file of "
                    "its own to name)";
#endif
    write(content() / "build.yaml",
          "scenes:\n  - {build: 0, name: Menu, file: scenes/menu.yaml}\n"
          "  - {build: 2, name: Level1, file: scenes/level.yaml}\n");
    write(content() / "scenes/menu.yaml", "objects:\n  - name: Menu\n");
    write(content() / "scenes/level.yaml", "objects:\n  - name: Level\n");
    write(content() / "input/bindings.yaml", "actions: []\n");
    {
      Session clean;  // checks the folder and keeps the record of it
      std::string reason;
      ASSERT_TRUE(clean.open(options(), reason)) << reason;
    }
    // The scene broken, and the record made to agree with it again.
    write(content() / "scenes/level.yaml", kBrokenLevel);
    const fs::path record = wb::checked_record_path(root_.path() / "cache/content-check");
    std::optional<wb::CheckedRecord> forged = wb::decode_checked_record(read(record));
    ASSERT_TRUE(forged.has_value());
    forged->files["scenes/level.yaml"] = wb::fnv1a(kBrokenLevel);
    write(record, wb::encode_checked_record(*forged));
  }

  fs::path content() const {
    return root_.path() / "content";
  }
  Options options() const {
    Options o;
    o.headless = true;
    o.content_dir = content();
    o.data_dir = root_.path() / "data";
    o.cache_dir = root_.path() / "cache";
    return o;
  }

  TempDir root_;
};

TEST_F(ForgedRecord, TheRunnerEndsWithTheScenesErrorsAndExitCodeOne) {
  write(root_.path() / "load.script", "load Level1\nframes 1\nscene\n");
  Options o = options();
  o.script = (root_.path() / "load.script").string();
  std::string reason;
  std::unique_ptr<app::Run> run = app::Run::open(o, Face::headless, reason);
  ASSERT_NE(run, nullptr) << reason;
  ASSERT_TRUE(run->session().content()->checked_before()) << "the forged record is believed";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int code = run_to_end(run->driver());
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(printed, "") << "no `scene = 2 Level1` for a scene that was not built";
  EXPECT_NE(said.find(std::string("wildbite: ") + kFault + "\n"), std::string::npos) << said;
  EXPECT_NE(said.find("wildbite: scene 2 'Level1' could not be built\n"), std::string::npos)
      << said;
}

TEST_F(ForgedRecord, TheWindowShowsTheErrorsAndGoesBackToTheStart) {
  Session window;
  std::string reason;
  ASSERT_TRUE(window.open(options(), reason)) << reason;
  wb::World& world = window.world();
  world.load_scene(2);
  world.frame(1.0 / 60.0);
  ASSERT_EQ(world.scene_errors().size(), 2u);
  const wb::Object* lines = world.find_path("/SceneError/Errors");
  ASSERT_NE(lines, nullptr) << "the error screen is up";
  EXPECT_EQ(lines->get<wb::Text>()->text(),
            std::string(kFault) + "\nscene 2 'Level1' could not be built");
  EXPECT_EQ(world.find_path("/Level"), nullptr);

  wb::Object* back = world.find_path("/SceneError/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->get<wb::Button>()->click());
  world.frame(1.0 / 60.0);
  EXPECT_EQ(world.active_scene().build_number, 0);
  EXPECT_TRUE(world.scene_errors().empty());
  EXPECT_EQ(world.find_path("/SceneError"), nullptr);
  EXPECT_NE(world.find_path("/Menu"), nullptr);
}

}  // namespace
}  // namespace app
