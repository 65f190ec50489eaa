// The one loop: a turn is the sources' inputs, the frame, the picture; the run ends before a
// frame when a source says so, at the frame limit or when the game quits, and ending runs
// once, in order: the presenter's last picture, each source's report, the recorded tape.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/input_tape.hpp"
#include "app/driver/driver.hpp"
#include "engine/platform/platform_services.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace app {
namespace {

using ::testing::ElementsAre;

// Writes what the driver asks of it into a shared list.
struct Log {
  std::vector<std::string> lines;
};

class Source final : public InputSource {
 public:
  Source(Log& log, std::string name, int frames) : log_(log), name_(name), frames_(frames) {}
  bool feed(Driver& driver) override {
    log_.lines.push_back(name_ + " feeds frame " + std::to_string(driver.input().frame()));
    return frames_-- > 0;
  }
  int finish(Driver&, int code) override {
    log_.lines.push_back(name_ + " ends, code " + std::to_string(code));
    return code + 10;
  }

 private:
  Log& log_;
  std::string name_;
  int frames_;
};

class Screen final : public Presenter {
 public:
  explicit Screen(Log& log) : log_(log) {}
  void present(const wb::World& world) override {
    log_.lines.push_back("present " + std::to_string(world.time().frame_count()));
  }
  bool finish(const wb::World&, const RunStats& stats) override {
    log_.lines.push_back("last picture after " + std::to_string(stats.frames) + " frames");
    return true;
  }

 private:
  Log& log_;
};

TEST(Driver, ATurnFeedsRunsAndPresentsAndTheRunEndsBeforeTheFrameASourceRefuses) {
  wb::World world;
  Driver driver(world, FrameClock::fixed(0.25));
  Log log;
  Source lead(log, "lead", 2), devices(log, "devices", 100);
  Screen screen(log);
  driver.add_source(lead);
  driver.add_source(devices, Driver::Place::first);
  driver.set_presenter(&screen);
  EXPECT_EQ(run_to_end(driver), 20) << "each source's finish has its say, in turn";
  EXPECT_THAT(log.lines, ElementsAre("devices feeds frame 0", "lead feeds frame 0", "present 1",
                                     "devices feeds frame 1", "lead feeds frame 1", "present 2",
                                     "devices feeds frame 2", "lead feeds frame 2",
                                     "last picture after 2 frames", "devices ends, code 0",
                                     "lead ends, code 10"));
  EXPECT_DOUBLE_EQ(world.time().scaled_time(), 0.5);
  EXPECT_FALSE(driver.turn()) << "an ended run stays ended";
}

TEST(Driver, TheFrameLimitAndAGameThatQuitsEndTheRun) {
  wb::World world;
  auto& services = world.add_system(std::make_unique<wb::PlatformServices>());
  Driver limited(world, FrameClock::fixed(0.1));
  limited.set_frame_limit(3);
  EXPECT_EQ(run_to_end(limited), 0);
  EXPECT_EQ(limited.stats().frames, 3);

  Driver quitting(world, FrameClock::fixed(0.1));
  EXPECT_TRUE(quitting.turn());
  services.quit();
  EXPECT_FALSE(quitting.turn());
  EXPECT_EQ(quitting.stats().frames, 1);
}

// The window's frame-time line divides the time since the run started by its frames: what
// came before the first turn (opening the window, compiling the renderer's shaders) once
// counted as frame time.
TEST(Driver, TheRunsFramesAreCountedFromItsFirstTurn) {
  wb::World world;
  Driver driver(world, FrameClock::fixed(0.1));
  driver.set_frame_limit(2);
  const auto made = driver.stats().started;
  while (std::chrono::steady_clock::now() <= made) {
  }
  const auto before_first_turn = std::chrono::steady_clock::now();
  EXPECT_EQ(run_to_end(driver), 0);
  EXPECT_GE(driver.stats().started, before_first_turn);
}

TEST(Driver, ARecordedRunWritesItsInputsUnderTheFramesTheyCameBefore) {
  wb::test::TempDir dir;
  wb::World world;
  Driver driver(world, FrameClock::fixed(0.1));
  InputTape header;
  header.seed = 7;
  driver.record_into(dir.path() / "run.tape", header);
  driver.set_screen(640, 480);
  driver.set_frame_limit(3);
  ASSERT_TRUE(driver.turn());
  driver.input().pointer_down({10.0f, 20.0f}, 3);
  ASSERT_TRUE(driver.turn());
  driver.set_screen(800, 600);  // a resize later on is not the tape's screen
  EXPECT_EQ(run_to_end(driver), 0);
  std::string error;
  std::optional<InputTape> tape = load_tape(dir.path() / "run.tape", error);
  ASSERT_TRUE(tape) << error;
  EXPECT_EQ(tape->seed, 7u);
  EXPECT_EQ(tape->screen_width, 640);
  EXPECT_EQ(tape->frames, 3);
  ASSERT_EQ(tape->events.size(), 1u);
  EXPECT_EQ(tape->events[0].frame, 1);
  EXPECT_EQ(tape->events[0].kind, InputEvent::Kind::pointer_down);
}

}  // namespace
}  // namespace app
