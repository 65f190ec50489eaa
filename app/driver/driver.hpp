#pragma once
// The one loop of every face: the headless runner, the window and the browser drive the
// world through a Driver, one turn at a time.
//
// A turn: every input source gives the inputs of the frame about to run (a script's next
// commands, the autoplayer's taps, a tape's records, the monkey's presses, a window's
// devices); the world runs that frame for the clock's length; the presenter, if any, shows
// what it left. A turn never blocks on anything but its sources, and all the loop's state
// lives in the driver, so a host that owns the loop itself (a browser calls back once per
// display frame) calls turn() from its callback.
//
// The run ends before a frame when a source says so (a script's end, the autoplayer done, a
// tape played out, the monkey's time up, a window closed), when the frame limit is reached
// or when the game asks to quit. Ending runs once: the presenter's last picture, each
// source's report (and the exit code it wants), the digest, the recorded tape.
//
// Main thread only. Sources and presenter must outlive the driver's last turn.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/autoplay/input_port.hpp"
#include "app/autoplay/input_tape.hpp"
#include "app/driver/frame_clock.hpp"
#include "engine/core/world.hpp"

namespace app {

class Driver;

// What the run's frames did, for the presenter's frame-time line.
struct RunStats {
  std::int64_t frames = 0;    // world frames run
  double update_seconds = 0;  // real time spent inside them
  // When the first turn began: the run's start-up (the content, the window, the renderer)
  // is no part of its frames.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Something that gives a run its inputs.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Gives the inputs of the frame about to run (number driver.input().frame()), through
  // driver.input() or the world's systems. False ends the run before that frame.
  virtual bool feed(Driver& driver) = 0;
  // The run has ended: reports what the source has to say and returns the exit code the
  // run ends with, given `code` so far (a source with nothing to add returns it).
  virtual int finish(Driver& driver, int code) {
    (void)driver;
    return code;
  }
};

// Shows what each frame left. It only reads the world.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void present(const wb::World& world) = 0;
  // The run has ended (before the sources report): the last picture, the figures. False
  // when something asked for could not be done (a screenshot could not be written).
  virtual bool finish(const wb::World& world, const RunStats& stats) {
    (void)world, (void)stats;
    return true;
  }
};

class Driver {
 public:
  Driver(wb::World& world, FrameClock clock);
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Sources feed in the order they were added; a window's devices go first, so that the
  // screen size is set before a script or the autoplayer looks at it.
  enum class Place { first, last };
  void add_source(InputSource& source, Place place = Place::last);
  void set_presenter(Presenter* presenter) { presenter_ = presenter; }
  // The run ends after this many frames.
  void set_frame_limit(std::int64_t frames) { frame_limit_ = frames; }
  // Writes every input of the run into `file` at its end, under `header` (its settings).
  void record_into(std::filesystem::path file, const InputTape& header);
  // Prints "digest = HEX" at the end of the run (autoplay, replay, recorded runs).
  void report_digest() { report_digest_ = true; }
  // The screen the UI is laid out for; a recorded tape keeps the one the run started with.
  void set_screen(int width, int height);

  // Ends the run before the next frame with `code` (the window was closed).
  void end_run(int code);

  // One turn: the sources' inputs, the frame, the picture. False once the run has ended
  // (the turn that ends it runs no frame).
  bool turn();
  bool running() const { return !ended_; }
  int exit_code() const { return code_; }

  wb::World& world() { return world_; }
  InputPort& input() { return input_; }
  FrameClock& clock() { return clock_; }
  const RunStats& stats() const { return stats_; }

 private:
  bool quit_requested() const;
  void finish();

  wb::World& world_;
  FrameClock clock_;
  InputPort input_;
  std::vector<InputSource*> sources_;
  Presenter* presenter_ = nullptr;
  std::optional<std::int64_t> frame_limit_;
  std::filesystem::path tape_file_;
  InputTape tape_;
  bool report_digest_ = false;
  bool end_asked_ = false;
  bool ended_ = false;
  int code_ = 0;
  RunStats stats_;
};

// Plays the run to its end; its exit code.
int run_to_end(Driver& driver);

}  // namespace app
