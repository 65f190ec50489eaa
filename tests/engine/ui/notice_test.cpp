// A notice stands for its seconds of real time (a pause does not keep it up), goes at
// once when hidden, and takes the scene's notice spot each time it shows.
#include "engine/ui/notice.hpp"

#include <gtest/gtest.h>

#include "ui_world.hpp"

namespace wb::test {
namespace {

TEST(Notice, StandsForItsSecondsOfRealTimeAndGoesWhenHidden) {
  UiWorld w;
  Object& message = w.place("Message", *w.canvas_object, 0, 0, 400, 80);
  Notice& notice = message.add<Notice>();
  notice.seconds = 2.0f;
  message.set_active(false);
  w.world.awaken(*w.canvas_object);
  w.world.time().set_scale(0.0f);  // a paused game

  message.set_active(true);
  for (int i = 0; i < 110; ++i) {
    w.world.frame(1.0 / 60.0);
  }
  EXPECT_TRUE(message.active_self()) << "1.83 s: still up";
  for (int i = 0; i < 15; ++i) {
    w.world.frame(1.0 / 60.0);
  }
  EXPECT_FALSE(message.active_self()) << "2 s of real time, though no game time passed";

  message.set_active(true);  // shown again: its clock starts over
  w.world.frame(1.0 / 60.0);
  EXPECT_TRUE(message.active_self());
  notice.hide();
  EXPECT_FALSE(message.active_self());
  notice.hide();  // hiding a hidden notice changes nothing
  EXPECT_FALSE(message.active_self());
}

TEST(Notice, TakesTheScenesSpotEachTimeItShows) {
  UiWorld w;
  Object& spot = w.place("Spot", *w.canvas_object, 1000, 800, 600, 120);
  spot.get<UiRect>()->portrait_position = Vec2(200, 300);
  spot.add<NoticeSpot>();
  Object& message = w.place("Message", *w.canvas_object, 0, 0, 400, 80);
  message.set_active(false);
  message.add<Notice>().at_spot = true;
  Object& stays = w.place("Stays", *w.canvas_object, 10, 10, 100, 50);
  stays.add<Notice>();
  message.set_active(true);
  EXPECT_EQ(screen_rect_of(message), screen_rect_of(spot));
  EXPECT_EQ(screen_rect_of(stays).min, Vec2(10, 10)) << "a notice not at the spot keeps its own";
  w.ui->set_screen_size(1080, 1920);  // held upright: the spot's portrait place too
  EXPECT_EQ(screen_rect_of(message), screen_rect_of(spot));
  EXPECT_NE(screen_rect_of(message).min, Vec2(1000, 800));
}

}  // namespace
}  // namespace wb::test
