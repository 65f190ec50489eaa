#pragma once
// The sources that lead a run besides a script: the autoplayer, a recorded tape played back,
// and the monkey. Each ends the run when it is through and says how it went.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/autoplay/autoplayer.hpp"
#include "app/autoplay/input_tape.hpp"
#include "app/driver/driver.hpp"
#include "app/monkey.hpp"

namespace app {

// The autoplayer plays levels 1 to `last_level` (with a person's handicaps drawn from
// `human`, when given); the run ends when it is done. At the end it prints its summary, and
// a run it did not finish or a level it could not clear ends with exit code 1 and the
// reason on standard error.
class AutoplaySource final : public InputSource {
 public:
  AutoplaySource(Driver& driver, int last_level, std::optional<std::uint64_t> human);
  bool feed(Driver& driver) override;
  int finish(Driver& driver, int code) override;

 private:
  Autoplayer player_;
};

// A tape played back frame for frame; the run ends at the tape's end. A record the game
// cannot take (recorded with other content) ends it with exit code 1.
class ReplaySource final : public InputSource {
 public:
  // `name` names the tape in the error line.
  ReplaySource(InputTape tape, std::string name) : tape_(std::move(tape)), name_(std::move(name)) {}
  bool feed(Driver& driver) override;
  int finish(Driver& driver, int code) override;

 private:
  InputTape tape_;
  std::string name_;
  std::size_t next_ = 0;
  std::string error_;
};

// The monkey presses random things for `seconds` of real time (monkey.hpp); a game that
// quits starts again, as a player would start it. At the end it prints its counts, and
// memory grown past 1.3 times its peak at the end of the first minute (or of the first
// third of a shorter run), a leak that play would feel, ends the run with exit code 1.
class MonkeySource final : public InputSource {
 public:
  MonkeySource(wb::World& world, std::uint64_t seed, double seconds)
      : monkey_(world, seed), seconds_(seconds) {}
  bool feed(Driver& driver) override;
  int finish(Driver& driver, int code) override;

 private:
  Monkey monkey_;
  double seconds_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double settled_peak_ = 0.0;
};

}  // namespace app
