// The world's Audio: without an output every request is a log line (what the headless
// runner's `log` shows); with one, sounds are made from its book's recipes and mixed; a name
// the book lacks warns once. The scene's Music component starts its loop and leaves a loop
// that is already playing alone.
#include "engine/audio/audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/music.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace wb {
namespace {

// A short beep and a two-second loop: the recipes this test fills the book with.
void fill(SoundBook& book) {
  SoundRecipe beep;
  beep.seconds = 0.05;
  beep.notes = {{0.0, 0.05, 880.0, 880.0, 0.5, Wave::sine, 0.002, 1.0}};
  book.add("beep", beep);
  SoundRecipe tune;
  tune.seconds = 2.0;
  tune.loop = true;
  tune.notes = {{0.0, 2.0, 440.0, 440.0, 0.3, Wave::triangle, 0.01, 5.0}};
  book.add("tune", tune);
}

std::vector<std::string> texts(const std::vector<LogLine>& lines) {
  std::vector<std::string> out;
  for (const LogLine& l : lines) {
    out.push_back(l.text);
  }
  return out;
}

TEST(Audio, WithoutAnOutputEachRequestIsOneLogLine) {
  Audio audio;
  LogCapture log;
  audio.play("button");
  audio.play_music("menu");
  audio.play_music("menu");  // already playing: no second line
  audio.set_effects_muted(true);
  audio.play("coin");
  audio.set_music_muted(true);
  audio.play_music("level");
  audio.stop_music();
  EXPECT_EQ(texts(log.take()),
            (std::vector<std::string>{"sound: button", "music: menu", "sound: effects muted",
                                      "sound: coin (muted)", "music: muted", "music: level (muted)",
                                      "music: off"}));
  EXPECT_EQ(audio.mixer().playing(), 0u);
}

TEST(Audio, NamesTheBookLacksWarnOnceAndPlayNothing) {
  Audio audio;
  fill(audio.book());
  LogCapture log;
  audio.play("kaboom");
  audio.play("kaboom");
  audio.play_music("opera");
  audio.play("beep");
  EXPECT_EQ(log.count("sound: no sound named \"kaboom\""), 1);
  EXPECT_EQ(log.count("sound: no music named \"opera\""), 1);
  EXPECT_EQ(log.count("sound: beep"), 1);
  EXPECT_EQ(audio.music(), "");
  audio.attach_output(8000);
  audio.play("kaboom");
  EXPECT_EQ(audio.mixer().playing(), 0u);
}

TEST(Audio, WithAnOutputSoundsAreMadeFromTheirRecipesAndMixed) {
  Audio audio;
  fill(audio.book());
  audio.play_music("tune");
  audio.attach_output(8000);  // the loop asked for before the output came on starts now
  ASSERT_NE(audio.mixer().music(), nullptr);
  EXPECT_EQ(audio.mixer().music()->name, "tune");
  EXPECT_EQ(audio.mixer().music()->samples.size(), 16000u) << "2 s at the output's rate";
  audio.play("beep");
  EXPECT_EQ(audio.mixer().playing(), 1u);
  std::vector<float> out(400);
  audio.mixer().mix(out.data(), out.size());
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float v) { return v != 0.0f; }));
  audio.detach_output();
  EXPECT_EQ(audio.mixer().music(), nullptr);
  EXPECT_FALSE(audio.has_output());
}

TEST(Music, TheScenesLoopStartsWhenTheSceneStartsAndAnEmptyNameStopsIt) {
  World world;
  Audio& audio = world.add_system(std::make_unique<Audio>());
  Object& a = world.create_object("Music");
  a.add<Music>().loop = "level";
  world.awaken(a);
  world.frame(1.0 / 60.0);
  EXPECT_EQ(audio.music(), "level");

  LogCapture log;
  Object& b = world.create_object("SameMusic");
  b.add<Music>().loop = "level";
  world.awaken(b);
  world.frame(1.0 / 60.0);
  EXPECT_EQ(log.count("music: level"), 0) << "a loop already playing is not restarted";

  Object& c = world.create_object("Quiet");
  c.add<Music>();
  world.awaken(c);
  world.frame(1.0 / 60.0);
  EXPECT_EQ(audio.music(), "");
}

TEST(Music, AWorldWithoutSoundIgnoresIt) {
  World world;
  Object& o = world.create_object("Music");
  o.add<Music>().loop = "menu";
  world.awaken(o);
  world.frame(1.0 / 60.0);
  SUCCEED();
}

}  // namespace
}  // namespace wb
