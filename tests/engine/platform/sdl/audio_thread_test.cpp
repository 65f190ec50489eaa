// The mixer on the audio device's own thread: SDL's dummy driver runs a real device thread
// that asks for buffers at the pace of a sound card, while the game's thread plays effects,
// changes the music and flips both mutes, as the menu's toggles do. ThreadSanitizer (the
// tsan preset) watches the two threads meet in the mixer.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/platform/sdl/audio_device.hpp"

namespace wb::sdl {
namespace {

using Clock = std::chrono::steady_clock;

class DeviceThread : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sounds it plays: a short beep for each effect name, a tone for the music.
    for (const char* name : {"coin", "tick"}) {
      SoundRecipe beep;
      beep.seconds = 0.05;
      beep.notes = {{0.0, 0.05, 880.0, 880.0, 0.5, Wave::sine, 0.002, 1.0}};
      audio_.book().add(name, beep);
    }
    SoundRecipe tune;
    tune.seconds = 2.0;
    tune.loop = true;
    tune.notes = {{0.0, 2.0, 440.0, 440.0, 0.3, Wave::triangle, 0.01, 5.0}};
    audio_.book().add("menu", tune);
    // No sound card needed: the dummy driver's thread mixes into nothing at the card's pace.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    device_ = AudioDevice::open(audio_);
    if (!device_) {
      GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
  }
  void TearDown() override { device_.reset(); }  // before the Audio, as the window does

  // Waits until the device thread has mixed every effect to its end; false after `limit`.
  bool effects_run_out(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (audio_.mixer().playing() > 0) {
      if (Clock::now() > until) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  Audio audio_;
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(DeviceThread, MixesWhileTheGameThreadPlaysMutesAndChangesTheMusic) {
  ASSERT_TRUE(audio_.has_output());
  audio_.play("coin");
  EXPECT_EQ(audio_.mixer().playing(), 1u);
  ASSERT_TRUE(effects_run_out(std::chrono::seconds(10)))
      << "the device thread mixes the effect to its end";

  // The game's side of every call the mixer shares with the device, over and over while the
  // device mixes: effects past the voice limit, the music started, kept and stopped, both
  // mutes flipped, and the state read back.
  const auto until = Clock::now() + std::chrono::milliseconds(400);
  for (int round = 0; Clock::now() < until; ++round) {
    audio_.play(round % 2 == 0 ? "tick" : "coin");
    if (round % 7 == 0) {
      audio_.play_music("menu");
    }
    if (round % 11 == 0) {
      audio_.stop_music();
    }
    audio_.set_effects_muted(round % 5 == 0);
    audio_.set_music_muted(round % 3 == 0);
    EXPECT_LE(audio_.mixer().playing(), Mixer::kMaxVoices);
    (void)audio_.mixer().music();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  audio_.set_effects_muted(false);
  audio_.play("coin");
  EXPECT_TRUE(effects_run_out(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace wb::sdl
