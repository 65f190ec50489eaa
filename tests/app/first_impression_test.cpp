// What a new player meets first: a menu that lives (the snake plays its idle clip, the
// grass sways, the camera drifts: frames 6 s apart differ), an intro that says a tap skips
// it and is skipped by one, and a "How to play" page that names every control.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/elements.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

// Where the parts of the menu that move stand now.
std::vector<wb::Mat4> poses(wb::World& world) {
  std::vector<wb::Mat4> out;
  for (const char* path :
       {"/Camera", "/Preview/Body/Neck/Head", "/Preview/Body/Seg1/Seg2/Seg3/Tail", "/Meadow/Grass1",
        "/Meadow/Grass7"}) {
    const wb::Object* o = world.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    out.push_back(o ? o->transform().world_matrix() : wb::Mat4(0.0f));
  }
  return out;
}

TEST(FirstImpression, TheMenuLives) {
  SKIP_WITHOUT_SOURCE();
  test::FreshGame game;
  ASSERT_TRUE(game.opened());
  game.world().system<wb::Preferences>()->set_int("IntoCut", 3);
  ASSERT_TRUE(game.world().load_scene("Menu"));
  game.frames(60);
  const std::vector<wb::Mat4> before = poses(game.world());
  game.frames(360);
  const std::vector<wb::Mat4> after = poses(game.world());
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NE(before[i], after[i]) << "part " << i << " stood still for 6 s";
  }
}

TEST(FirstImpression, TheIntroSaysATapSkipsItAndATapDoes) {
  SKIP_WITHOUT_SOURCE();
  test::FreshGame game;  // a first start: the menu sends the player to the intro
  ASSERT_TRUE(game.opened());
  game.frames(2);
  ASSERT_EQ(game.world().active_scene().build_number, 11);
  const wb::Object* hint = game.world().find_path("/Canvas/TapHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->active_in_hierarchy());
  EXPECT_EQ(hint->get<wb::Text>()->text(), "Tap anywhere to skip");
  // A tap in the middle of the screen, where nothing but the intro itself is.
  std::unique_ptr<CommandInterpreter> commands =
      game.session().commands("test", test::real_game_options({}));
  ASSERT_TRUE(commands->run_line("tap 640 500", 1)) << commands->last_error();
  game.frames(2);
  EXPECT_EQ(game.world().active_scene().build_number, 0);
}

TEST(FirstImpression, HowToPlayNamesEveryControl) {
  SKIP_WITHOUT_SOURCE();
  test::FreshGame game(1, "Menu");
  ASSERT_TRUE(game.opened());
  game.frames(1);
  const wb::Object* page = game.world().find_path("/Canvas/HowTo");
  ASSERT_NE(page, nullptr);
  std::string said;
  std::vector<const wb::Object*> stack{page};
  while (!stack.empty()) {
    const wb::Object* o = stack.back();
    stack.pop_back();
    if (const auto* text = o->get<wb::Text>()) {
      said += text->text() + "\n";
    }
    for (const wb::Object* child : o->children()) {
      stack.push_back(child);
    }
  }
  // Each bound action: the on-screen control that does it and a key that does.
  struct Told {
    const char* control;
    const char* key;
  };
  const std::map<std::string, Told> kTold = {
      {"steer_left", {"stick", "arrow keys or W A S D"}},
      {"steer_right", {"stick", "arrow keys or W A S D"}},
      {"steer_forward", {"stick", "arrow keys or W A S D"}},
      {"steer_back", {"stick", "arrow keys or W A S D"}},
      {"stick_left", {"stick", "gamepad"}},
      {"stick_right", {"stick", "gamepad"}},
      {"stick_up", {"stick", "gamepad"}},
      {"stick_down", {"stick", "gamepad"}},
      {"run", {"run button", "(Shift)"}},
      {"attack", {"attack button", "(Space)"}},
      {"fire", {"fire button", "(F)"}},
      {"back", {"pause button", "(Esc)"}},
  };
  const auto* input = game.world().system<wb::InputActions>();
  ASSERT_NE(input, nullptr);
  ASSERT_NE(input->bindings(), nullptr);
  for (const wb::Action& action : input->bindings()->actions()) {
    auto it = kTold.find(action.name);
    ASSERT_NE(it, kTold.end()) << "How to play does not tell of the action " << action.name;
    EXPECT_NE(said.find(it->second.control), std::string::npos) << it->second.control;
    EXPECT_NE(said.find(it->second.key), std::string::npos) << it->second.key;
  }
  EXPECT_NE(said.find("gamepad"), std::string::npos);
}

}  // namespace
}  // namespace app
