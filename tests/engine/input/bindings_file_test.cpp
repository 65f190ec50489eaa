// The binding file: what it reads, and every malformed binding named at file:line:column.

#include "engine/input/bindings_file.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/type_info.hpp"
#include "engine/data/content.hpp"

namespace {

// A content folder that holds only this binding file.
class BindingsOnly {
 public:
  explicit BindingsOnly(const std::string& text) {
    wb::register_input_assets(kinds_);
    content_ = wb::Content::open(
        wb::ContentFiles::memory({{"build.yaml", "scenes: []\n"}, {"input/bindings.yaml", text}}),
        types_, kinds_);
  }
  wb::Content& content() { return *content_; }

 private:
  wb::TypeRegistry types_;
  wb::AssetKinds kinds_;
  std::unique_ptr<wb::Content> content_;
};

// `wildbite check` over the folder: the errors of the binding file.
std::vector<wb::LoadError> check(const std::string& text) {
  BindingsOnly folder(text);
  std::vector<wb::LoadError> errors;
  for (const wb::LoadError& e : folder.content().check()) {
    if (e.file == "input/bindings.yaml") {
      errors.push_back(e);
    }
  }
  return errors;
}

std::shared_ptr<const wb::ActionMap> read(const std::string& text) {
  BindingsOnly folder(text);
  return std::dynamic_pointer_cast<const wb::ActionMap>(folder.content().asset(wb::kBindingsAsset));
}

TEST(BindingFile, ReadsKeysPadAndEachKindOfTarget) {
  auto map = read(R"(actions:
  - {name: steer_left, keys: [Left, A], pad: [dpad_left, left_stick_left], axis: Horizontal, direction: -1}
  - {name: run, keys: LeftShift, pad: [right_trigger], hold: runbutton}
  - name: back
    keys: [Escape, "7"]
    press: [leave_ad, {operation: onclickbutton, arg: 3}, {button_named: [Back, close]}]
)");
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->actions().size(), 3u);
  const wb::Action& steer = map->actions()[0];
  EXPECT_EQ(steer.keys, (std::vector<wb::Key>{wb::Key::left, wb::Key::a}));
  EXPECT_EQ(steer.pad_buttons, std::vector<wb::PadButton>{wb::PadButton::dpad_left});
  EXPECT_EQ(steer.pad_axes, (std::vector<wb::PadDirection>{{wb::PadAxis::left_x, true}}));
  EXPECT_EQ(steer.target.kind, wb::ActionTarget::Kind::axis);
  EXPECT_EQ(steer.target.axis, "Horizontal");
  EXPECT_FLOAT_EQ(steer.target.direction, -1.0f);

  const wb::Action& run = map->actions()[1];
  EXPECT_EQ(run.keys, std::vector<wb::Key>{wb::Key::left_shift}) << "one name without a list";
  EXPECT_EQ(run.target.kind, wb::ActionTarget::Kind::hold);
  EXPECT_EQ(run.target.hold_type, "runbutton");

  const wb::Action& back = map->actions()[2];
  EXPECT_EQ(back.keys[1], wb::letter_key('7'));
  ASSERT_EQ(back.target.presses.size(), 3u);
  EXPECT_EQ(back.target.presses[0].kind, wb::PressStep::Kind::leave_ad);
  EXPECT_EQ(back.target.presses[1].name, "onclickbutton");
  EXPECT_EQ(back.target.presses[1].arg, 3);
  EXPECT_EQ(back.target.presses[2].words, (std::vector<std::string>{"back", "close"}))
      << "words match names in any case";
  EXPECT_EQ(map->find("run"), 1u);
  EXPECT_FALSE(map->find("dash"));
}

TEST(BindingFile, ReportsEachMalformedBindingAtItsLineAndColumn) {
  struct Case {
    const char* text;
    const char* error;  // the first error's text
  };
  const Case cases[] = {
      {"actions:\n  - {name: a, keys: [Lefty], axis: Horizontal}\n",
       "input/bindings.yaml:2:22: expected a key name (A to Z, 0 to 9, Left,"},
      {"actions:\n  - {name: a, pad: [trigger], axis: Horizontal}\n",
       "input/bindings.yaml:2:21: expected a gamepad button (a, b,"},
      {"actions:\n  - {name: a, keys: [A]}\n",
       "input/bindings.yaml:2:5: expected an action with exactly one target (axis, hold or "
       "press), found a mapping"},
      {"actions:\n  - {name: a, axis: Horizontal, hold: runbutton}\n",
       "input/bindings.yaml:2:5: expected an action with exactly one target"},
      {"actions:\n  - {name: a, axis: Horizontal, direction: 2}\n",
       "input/bindings.yaml:2:44: expected a direction from -1 to 1, found '2'"},
      {"actions:\n  - {name: a, hold: runbutton, direction: 1}\n",
       "input/bindings.yaml:2:43: expected direction only beside axis"},
      {"actions:\n  - {name: a, press: [{operation: onclickbutton, arg: three}]}\n",
       "input/bindings.yaml:2:55: expected an integer, found 'three'"},
      {"actions:\n  - {name: a, press: [{button_named: [back], arg: 1}]}\n",
       "input/bindings.yaml:2:51: expected arg only beside operation"},
      {"actions:\n  - {name: a, press: [jump]}\n",
       "input/bindings.yaml:2:23: expected a press (leave_ad,"},
      {"actions:\n  - {name: a, press: []}\n",
       "input/bindings.yaml:2:22: expected a list of presses, found a list"},
      {"actions:\n  - {name: a, axis: Horizontal, speed: 3}\n",
       "input/bindings.yaml:2:33: expected a key of an action (name, keys, pad, axis, direction, "
       "hold, press), found 'speed'"},
      {"actions:\n  - {keys: [A], axis: Horizontal}\n",
       "input/bindings.yaml:2:5: expected an action with a name"},
      {"actions:\n  - {name: a, axis: Horizontal}\n  - {name: a, axis: Vertical}\n",
       "input/bindings.yaml:3:12: expected each action name once, found 'a' again"},
      {"bindings: []\n", "input/bindings.yaml:1:1: expected a key of a binding file (actions)"},
      {"actions: {name: a}\n",
       "input/bindings.yaml:1:10: expected a list of actions under 'actions'"},
      {"actions:\n  - {name: a, axis: [Horizontal\n", "input/bindings.yaml:"},
  };
  for (const Case& c : cases) {
    std::vector<wb::LoadError> errors = check(c.text);
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_EQ(errors.front().text().rfind(c.error, 0), 0u)
        << c.text << "\n  got: " << errors.front().text();
    EXPECT_EQ(read(c.text), nullptr) << "a faulty file binds nothing: " << c.text;
  }
}

TEST(BindingFile, TheGamesOwnFileBindsEveryControl) {
  const char* source = std::getenv("WB_SOURCE_DIR");
  if (!source) {
    GTEST_SKIP() << "WB_SOURCE_DIR is not set";
  }
  wb::TypeRegistry types;
  wb::AssetKinds kinds;
  wb::register_input_assets(kinds);
  auto content = wb::Content::open(std::filesystem::path(source) / "content", types, kinds);
  auto map = std::dynamic_pointer_cast<const wb::ActionMap>(content->asset(wb::kBindingsAsset));
  ASSERT_NE(map, nullptr);
  for (const char* name : {"steer_left", "steer_right", "steer_forward", "steer_back", "run",
                           "attack", "fire", "back"}) {
    EXPECT_TRUE(map->find(name)) << name;
  }
}

}  // namespace
