// A binding file drives a control end to end: a key, the on-screen button and the runner's
// `action` press the same operation. The "dash" control here is what adding a control
// takes: one binding in the content's binding file, and the operation (the sample's
// counter stands in for the game code).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "app/modules.hpp"
#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/core/object.hpp"
#include "engine/data/content.hpp"
#include "engine/input/bindings_file.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/ui/layout.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace app {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class BoundControl : public ::testing::Test {
 protected:
  void SetUp() override {
    write(root_.path() / "content/build.yaml",
          "scenes:\n  - {build: 0, name: Dash, file: scenes/dash.yaml}\n");
    write(root_.path() / "content/scenes/dash.yaml", R"(objects:
  - name: Canvas
    components:
      - type: Canvas
    children:
      - name: DashButton
        components:
          - type: Image
          - type: UiRect
            fields: {anchor_min: [0.8, 0.8, 0], anchor_max: [0.8, 0.8, 0], size: [200, 200, 0]}
          - type: Button
            fields:
              on_click: [{target: /Counter#SampleCounter, op: add, arg: 2}]
  - name: Counter
    components:
      - type: SampleCounter
)");
    write(root_.path() / "content/input/bindings.yaml", R"(actions:
  - name: dash
    keys: [Q]
    pad: [y]
    press:
      - operation: add
        arg: 2
)");
    Options o;
    o.headless = true;
    o.content_dir = root_.path() / "content";
    o.data_dir = root_.path() / "data";
    o.cache_dir = root_.path() / "cache";
    std::string reason;
    ASSERT_TRUE(session_.open(o, reason)) << reason;
    commands_ = session_.commands("dash.script", o);
    commands_->set_output([this](std::string_view line) { printed_.emplace_back(line); });
    session_.world().frame(1.0 / 60.0);
    input_ = session_.world().system<wb::InputActions>();
    ASSERT_NE(input_, nullptr);
  }
  // Inputs run at the start of the next frame.
  void frame() { session_.world().frame(1.0 / 60.0); }
  std::string total() {
    printed_.clear();
    EXPECT_TRUE(commands_->run_line("get /Counter SampleCounter.total", 1));
    return printed_.empty() ? "" : printed_.back();
  }

  wb::test::TempDir root_;
  Session session_;
  std::unique_ptr<CommandInterpreter> commands_;
  wb::InputActions* input_ = nullptr;
  std::vector<std::string> printed_;
};

TEST_F(BoundControl, AKeyTheOnScreenButtonAndTheRunnerPressTheSameOperation) {
  input_->key(wb::letter_key('Q'), true);
  input_->key(wb::letter_key('Q'), false);
  frame();
  EXPECT_EQ(total(), "/Counter SampleCounter.total = 2") << "the key";

  const wb::Object* button = session_.world().find_path("/Canvas/DashButton");
  ASSERT_NE(button, nullptr);
  const wb::Vec2 at = wb::screen_rect_of(*button).center();
  input_->pointer_down(at, 1);
  input_->pointer_up(at, 1);
  frame();
  EXPECT_EQ(total(), "/Counter SampleCounter.total = 4") << "a finger on the button";

  printed_.clear();
  EXPECT_TRUE(commands_->run_line("action dash press", 3));
  EXPECT_TRUE(printed_.empty()) << "action prints nothing on success";
  frame();
  EXPECT_EQ(total(), "/Counter SampleCounter.total = 6") << "the runner";

  // Held down, the action presses once; letting go and pressing again presses again.
  EXPECT_TRUE(commands_->run_line("action dash down", 4));
  EXPECT_TRUE(commands_->run_line("action dash down", 5));
  input_->pad_button(wb::PadButton::y, true);
  EXPECT_TRUE(commands_->run_line("action dash up", 6));
  frame();
  EXPECT_EQ(total(), "/Counter SampleCounter.total = 8");
}

TEST_F(BoundControl, TheRunnerRefusesAnUnknownActionOrPhase) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"action jump press",
       "error: dash.script:7: unknown action 'jump' (content/input/bindings.yaml names the "
       "actions)"},
      {"action dash hold", "error: dash.script:7: expected down, up or press, found 'hold'"},
      {"action dash", "error: dash.script:7: expected action NAME down|up|press"},
  };
  for (const auto& c : cases) {
    printed_.clear();
    EXPECT_FALSE(commands_->run_line(c.line, 7)) << c.line;
    ASSERT_EQ(printed_.size(), 1u) << c.line;
    EXPECT_EQ(printed_[0], c.error);
  }
  EXPECT_EQ(total(), "/Counter SampleCounter.total = 0") << "nothing was pressed";
}

// The game's own binding file, read with every type of the program: each control is bound,
// and every name it uses is alive (`wildbite check` would name the one that is not).
TEST(GameBindings, BindEveryControlOfTheGame) {
  const char* source = std::getenv("WB_SOURCE_DIR");
  if (!source) {
    GTEST_SKIP() << "WB_SOURCE_DIR is not set";
  }
  wb::TypeRegistry types;
  register_all_types(types);
  wb::AssetKinds kinds;
  register_all_assets(kinds, types);
  auto content = wb::Content::open(std::filesystem::path(source) / "content", types, kinds);
  auto map = std::dynamic_pointer_cast<const wb::ActionMap>(content->asset(wb::kBindingsAsset));
  ASSERT_NE(map, nullptr);
  for (const char* name : {"steer_left", "steer_right", "steer_forward", "steer_back", "run",
                           "attack", "fire", "back"}) {
    EXPECT_TRUE(map->find(name)) << name;
  }
}

}  // namespace
}  // namespace app
