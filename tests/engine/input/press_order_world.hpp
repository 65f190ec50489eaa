#pragma once
// A world for the order of a frame's presses: a tap button and a dash button on a 1280 × 720
// screen, the "dash" action bound to the Q key and pressing the dash button, and a behaviour
// that writes its per-frame step and both buttons' operations into one journal.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"
#include "engine/input/action_map.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace wb::test {

class PressJournal : public Component {
  WB_TYPE(PressJournal)
 public:
  std::vector<std::string> lines;
  void on_frame() override { lines.push_back("frame"); }
  void tap() { lines.push_back("tap"); }
  void dash() { lines.push_back("dash"); }
};

inline const TypeInfo& PressJournal::static_type() {
  static const TypeInfo info = describe<PressJournal>("PressJournal")
                                   .op("tap", &PressJournal::tap)
                                   .op("dash", &PressJournal::dash)
                                   .build();
  return info;
}

struct PressOrderWorld {
  World world;
  TypeRegistry types;
  InputActions* input = nullptr;
  PressJournal* journal = nullptr;
  Object* tap_button = nullptr;

  PressOrderWorld() {
    types.add(PressJournal::static_type());
    world.add_system(std::make_unique<UiSystem>(world)).set_screen_size(1280, 720);
    input = &world.add_system(std::make_unique<InputActions>(world));
    Action dash;
    dash.name = "dash";
    dash.keys = {letter_key('Q')};
    dash.target.kind = ActionTarget::Kind::press;
    dash.target.presses = {{PressStep::Kind::operation, "dash", {}, {}}};
    std::vector<Action> actions;
    actions.push_back(dash);
    input->set_bindings(std::make_shared<const ActionMap>(std::move(actions)), types);

    Object& canvas = world.create_object("Canvas");
    canvas.add<Canvas>();
    journal = &canvas.add<PressJournal>();
    tap_button = &button(canvas, "Tap", 300.0f, "tap");
    button(canvas, "Dash", 900.0f, "dash");
    world.awaken(canvas);
    world.frame(1.0 / 60.0);
    journal->lines.clear();
  }

  Object& button(Object& canvas, const char* name, float x, const char* op) {
    Object& o = world.create_object(name, &canvas);
    auto& rect = o.add<UiRect>();
    rect.anchor_min = rect.anchor_max = rect.pivot = Vec2(0.0f);
    rect.position = Vec2(x, 300.0f);
    rect.size = Vec2(200.0f, 120.0f);
    o.add<Image>();
    auto& b = o.add<Button>();
    b.on_click.entries.push_back(
        {ComponentRef<Component>(journal), PressJournal::static_type().find_operation(op), 0});
    return o;
  }
  // Where a finger taps the tap button, in screen pixels.
  Vec2 tap_point() const { return screen_rect_of(*tap_button).center(); }
};

}  // namespace wb::test
