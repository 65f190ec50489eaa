#pragma once
// The headless faces of the autoplayer and of input tapes:
//
//   wildbite --headless --autoplay [--seed N] [--data-dir DIR] [--record FILE]
//   wildbite --headless --replay FILE [--data-dir DIR]
//
// Both run at the fixed frame time (the tape's on replay), print `digest = HEX` at the end,
// and without --data-dir start from a fresh save in a temporary folder removed afterwards.

#include <cstdint>
#include <optional>

#include "app/options.hpp"

namespace app {

// Plays levels 1 to --autoplay-levels (all seven by default); exit 0 only when all cleared.
int run_autoplay_headless(const Options& options);
// Plays a tape back frame for frame; exit 1 when it cannot be read or does not fit.
int run_replay_headless(const Options& options);

// The seed of the autoplayer's handicaps with --human, else none.
inline std::optional<std::uint64_t> human_seed(const Options& options) {
  return options.human ? std::optional<std::uint64_t>(options.seed) : std::nullopt;
}

// A fresh data folder for a run that was given none: made under the system's temporary
// folder and removed with the object.
class FreshDataDir {
 public:
  explicit FreshDataDir(Options& options);
  ~FreshDataDir();
  FreshDataDir(const FreshDataDir&) = delete;
  FreshDataDir& operator=(const FreshDataDir&) = delete;

 private:
  std::filesystem::path made_;
};

}  // namespace app
