// The binding file: what it reads, and every malformed binding named at file:line:column.

#include "engine/input/bindings_file.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/type_info.hpp"
#include "engine/data/content.hpp"

namespace {

// The behaviours a binding file may name here: the run button's, and one with the panel
// and attack operations.
class runbutton : public wb::Component {
  WB_TYPE(runbutton)
};
// Described by name alone. That is enough for a hold target, which names a type and no operation.
const wb::TypeInfo& runbutton::static_type() {
  static const wb::TypeInfo info = wb::describe<runbutton>("runbutton").build();
  return info;
}
class Controls : public wb::Component {
  WB_TYPE(Controls)
 public:
  // Only the name and the signature matter to the binding file, so the bodies are empty. This
  // operation takes an integer and onclickattack takes none, which gives the tests one that
  // accepts arg and one that must refuse it.
  void onclickbutton(std::int32_t) {}
  void onclickattack() {}
};
const wb::TypeInfo& Controls::static_type() {
  static const wb::TypeInfo info = wb::describe<Controls>("Controls")
                                       .op("onclickbutton", &Controls::onclickbutton)
                                       .op("onclickattack", &Controls::onclickattack)
                                       .build();
  return info;
}

// A content folder that holds only this binding file (or none, for nullopt).
class BindingsOnly {
 public:
  // The types are registered first because register_input_assets is given the registry along with
  // the asset kinds, and both must be filled before the content is opened.
  explicit BindingsOnly(const std::optional<std::string>& text) {
    types_.add(runbutton::static_type());
    types_.add(Controls::static_type());
    wb::register_input_assets(kinds_, types_);
    // A build file with no scenes lets the folder open without any scene data, so the binding file
    // is the only part that varies.
    std::map<std::string, std::string> files = {{"build.yaml", "scenes: []\n"}};
    // No text and an empty text differ: nullopt leaves the file out, while an empty string still
    // creates it.
    if (text) {
      files["input/bindings.yaml"] = *text;
    }
    content_ = wb::Content::open(wb::ContentFiles::memory(std::move(files)), types_, kinds_);
  }
  wb::Content& content() { return *content_; }

 private:
  // The content is declared last and so destroyed first, while the registries it was opened with
  // still exist.
  wb::TypeRegistry types_;
  wb::AssetKinds kinds_;
  std::unique_ptr<wb::Content> content_;
};

// `wildbite check` over the folder: the errors of the binding file.
std::vector<wb::LoadError> check(const std::optional<std::string>& text) {
  BindingsOnly folder(text);
  std::vector<wb::LoadError> errors;
  for (const wb::LoadError& e : folder.content().check()) {
    // Errors from other files of the folder are dropped. The rest are copied out, since the folder
    // ends with this function.
    if (e.file == "input/bindings.yaml") {
      errors.push_back(e);
    }
  }
  return errors;
}

std::shared_ptr<const wb::ActionMap> read(const std::string& text) {
  BindingsOnly folder(text);
  // Null when the content gives no asset or one of another type. The returned pointer shares
  // ownership, so the map outlives the folder that read it.
  return std::dynamic_pointer_cast<const wb::ActionMap>(folder.content().asset(wb::kBindingsAsset));
}

TEST(BindingFile, ReadsKeysPadAndEachKindOfTarget) {
  // The three actions cover the three kinds of target: axis, hold and press. They also vary how
  // keys are written, as a list, as a single name and as a quoted digit.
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
  // One pad list is split in two: dpad_left is a button, while left_stick_left becomes the axis
  // left_x with its flag true.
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
  // The quoted "7" names a digit key, and letter_key accepts digits too.
  EXPECT_EQ(back.keys[1], wb::letter_key('7'));
  ASSERT_EQ(back.target.presses.size(), 3u);
  EXPECT_EQ(back.target.presses[0].kind, wb::PressStep::Kind::leave_ad);
  EXPECT_EQ(back.target.presses[1].name, "onclickbutton");
  EXPECT_EQ(back.target.presses[1].arg, 3);
  // The file says Back and the map holds "back", so words are turned to lower case while reading.
  EXPECT_EQ(back.target.presses[2].words, (std::vector<std::string>{"back", "close"}))
      << "words match names in any case";
  // find gives the position in actions(), here 1 for the second action, and no value for an
  // unknown name.
  EXPECT_EQ(map->find("run"), 1u);
  EXPECT_FALSE(map->find("dash"));
}

TEST(BindingFile, ReportsEachMalformedBindingAtItsLineAndColumn) {
  struct Case {
    const char* text;
    const char* error;  // the first error's text
  };
  // The column shows which part is blamed. A wrong value is marked where it stands: in the first
  // text the brace is at column 5, the list opens at 21 and Lefty starts at 22. An unknown key is
  // marked at the key, as with speed at 33. A fault of the whole action, such as no target or two
  // of them, is marked at its opening brace, column 5. A repeated name is marked at its second
  // use. The text with the unclosed list is checked for the file name only.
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
      // Names that no control could ever reach.
      {"actions:\n  - {name: a, axis: Sideways}\n",
       "input/bindings.yaml:2:21: expected a joystick axis (Horizontal, Vertical, Turn, Walk), "
       "found 'Sideways'"},
      {"actions:\n  - {name: a, hold: nosuchtype}\n",
       "input/bindings.yaml:2:21: expected a behaviour type, found 'nosuchtype'"},
      {"actions:\n  - {name: a, press: [{operation: no_such_thing}]}\n",
       "input/bindings.yaml:2:35: expected an operation of a behaviour, found 'no_such_thing'"},
      {"actions:\n  - {name: a, press: [{operation: onclickattack, arg: 3}]}\n",
       "input/bindings.yaml:2:35: expected an operation that takes an integer argument, found "
       "'onclickattack'"},
  };
  for (const Case& c : cases) {
    std::vector<wb::LoadError> errors = check(c.text);
    // Must be fatal, since the next line takes the first error.
    ASSERT_FALSE(errors.empty()) << c.text;
    // Only the start of the first error is compared, so long lists of allowed names may be cut
    // short in the table and further errors may follow.
    EXPECT_EQ(errors.front().text().rfind(c.error, 0), 0u)
        << c.text << "\n  got: " << errors.front().text();
    // Opens the folder a second time and asks for the asset: one fault anywhere in the file must
    // yield no map at all, not a map with the remaining actions.
    EXPECT_EQ(read(c.text), nullptr) << "a faulty file binds nothing: " << c.text;
  }
}

TEST(BindingFile, AFolderWithoutOneFailsItsCheck) {
  // With nullopt the file is left out altogether. The single error still names a place, 1:1, so
  // that it has the same form as the others.
  const std::vector<wb::LoadError> errors = check(std::nullopt);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().text(),
            "input/bindings.yaml:1:1: expected a file input/bindings.yaml, found no such file");
}

}  // namespace
