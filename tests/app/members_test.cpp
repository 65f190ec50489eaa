// Members the runner reads on live objects: an object's own flag beside its activity in
// the hierarchy, and the state of a clip animation, layer by layer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip_animation.hpp"
#include "tests/app/scripted_world.hpp"

namespace app {
namespace {

using ::testing::ElementsAre;

std::shared_ptr<const wb::Clip> clip(const char* name, float length, wb::WrapMode wrap) {
  return std::make_shared<wb::Clip>(name, length, wrap, std::vector<wb::Track>{});
}

class Members : public test::ScriptedWorld {
 protected:
  Members() : ScriptedWorld("members.script", 0.05) {
    world.add_system(std::make_unique<wb::Animation>());
    types.add(wb::ClipAnimation::static_type());
    // A snake with its locomotion clips on layer 0 and a bite on layer 2.
    wb::Object& snake = world.create_object("Snake");
    anim = &snake.add<wb::ClipAnimation>();
    anim->clips = {clip("idle", 1.0f, wb::WrapMode::loop), clip("move", 1.0f, wb::WrapMode::loop),
                   clip("attack", 0.8f, wb::WrapMode::once)};
    anim->set_layer("attack", 2);
    world.awaken(snake);
    // A prompt shown by its own flag inside a panel that is hidden.
    wb::Object& panel = world.create_object("Panel");
    world.create_object("Prompt", &panel).add<wb::ClipAnimation>();
    panel.set_active(false);
    world.awaken(panel);
  }

  wb::ClipAnimation* anim = nullptr;
};

TEST_F(Members, ActiveSelfIsTheObjectsOwnFlagAndActiveItsActivityInTheHierarchy) {
  EXPECT_EQ(run("get /Panel/Prompt ClipAnimation.active\n"
                "get /Panel/Prompt ClipAnimation.active_self\n"
                "set /Panel/Prompt ClipAnimation.active_self false\n"
                "set /Panel/Prompt ClipAnimation.active_self true\n"
                "get /Panel/Prompt ClipAnimation.active\n"),
            0);
  EXPECT_THAT(out, ElementsAre("/Panel/Prompt ClipAnimation.active = false",
                               "/Panel/Prompt ClipAnimation.active_self = true",
                               "/Panel/Prompt ClipAnimation.active_self = false",
                               "/Panel/Prompt ClipAnimation.active_self = true",
                               "/Panel/Prompt ClipAnimation.active = false"));
}

TEST_F(Members, ClipStateReadsPerLayerWhatFadesInOrPlaysItsTimeWeightAndWrap) {
  EXPECT_EQ(run("get /Snake ClipAnimation.clip\n"), 0);
  EXPECT_THAT(out, ElementsAre("/Snake ClipAnimation.clip = [none, none, none]"));

  anim->play("idle");
  EXPECT_EQ(run("frames 10\n"  // half a second
                "get /Snake ClipAnimation.clip[0]\n"
                "get /Snake ClipAnimation.time[0]\n"
                "get /Snake ClipAnimation.weight[0]\n"
                "get /Snake ClipAnimation.wrap[0]\n"),
            0);
  EXPECT_THAT(
      out,
      ElementsAre("/Snake ClipAnimation.clip[0] = idle", "/Snake ClipAnimation.time[0] = 0.5",
                  "/Snake ClipAnimation.weight[0] = 1", "/Snake ClipAnimation.wrap[0] = loop"));

  // A cross-fade names its target at once, while the old clip still weighs in; the bite on
  // its own layer shows beside it until the once-clip ends.
  anim->cross_fade("move");
  anim->cross_fade("attack", 0.2f);
  EXPECT_EQ(run("frames 2\n"
                "get /Snake ClipAnimation.clip\n"
                "get /Snake ClipAnimation.weight\n"
                "get /Snake ClipAnimation.wrap\n"
                "frames 20\n"
                "get /Snake ClipAnimation.clip\n"),
            0);
  EXPECT_THAT(out, ElementsAre("/Snake ClipAnimation.clip = [move, none, attack]",
                               "/Snake ClipAnimation.weight = [0.333333, 0, 0.5]",
                               "/Snake ClipAnimation.wrap = [loop, none, once]",
                               "/Snake ClipAnimation.clip = [move, none, none]"));
}

TEST_F(Members, ClipStateCannotBeWritten) {
  EXPECT_EQ(run("set /Snake ClipAnimation.clip[0] move\n"), 2);
  EXPECT_THAT(out, ElementsAre("error: members.script:1: ClipAnimation.clip[0] cannot be written"));
}

}  // namespace
}  // namespace app
