#pragma once
// A tiny UI world for the tests: a world with a UiSystem, a helper that adds placed UI
// objects, and a behaviour that counts the events raised at it.

#include <memory>
#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace wb::test {

class Counter : public Component {
  WB_TYPE(Counter)
 public:
  int clicks = 0;
  int downs = 0;
  int ups = 0;
  void count_click() { ++clicks; }
  void count_down() { ++downs; }
  void count_up() { ++ups; }
};

inline const TypeInfo& Counter::static_type() {
  static const TypeInfo info = describe<Counter>("Counter")
                                   .op("count_click", &Counter::count_click)
                                   .op("count_down", &Counter::count_down)
                                   .op("count_up", &Counter::count_up)
                                   .build();
  return info;
}

inline EventTarget call(Counter& counter, const char* op) {
  return EventTarget{ComponentRef<Component>(&counter), Counter::static_type().find_operation(op),
                     0};
}

struct UiWorld {
  World world;
  UiSystem* ui = nullptr;
  Object* canvas_object = nullptr;
  Canvas* canvas = nullptr;
  Counter* counter = nullptr;

  // A 1920 × 1080 screen and canvas of the same reference size: one pixel is one pixel.
  UiWorld() {
    ui = &world.add_system(std::make_unique<UiSystem>(world));
    ui->set_screen_size(1920, 1080);
    canvas_object = &world.create_object("Canvas");
    canvas = &canvas_object->add<Canvas>();
    world.awaken(*canvas_object);
    Object& c = world.create_object("Counter");
    counter = &c.add<Counter>();
    world.awaken(c);
  }

  // An object under `parent` placed with its top-left corner at (x, y), in a 1920 × 1080
  // parent.
  Object& place(const std::string& name, Object& parent, float x, float y, float w, float h) {
    Object& o = world.create_object(name, &parent);
    UiRect& r = o.add<UiRect>();
    r.anchor_min = r.anchor_max = Vec2(0.0f, 0.0f);
    r.pivot = Vec2(0.0f, 0.0f);
    r.position = Vec2(x, y);
    r.size = Vec2(w, h);
    return o;
  }
  Button& button(const std::string& name, Object& parent, float x, float y, float w, float h) {
    Object& o = place(name, parent, x, y, w, h);
    o.add<Image>();
    Button& b = o.add<Button>();
    b.on_click.entries.push_back(call(*counter, "count_click"));
    return b;
  }
};

}  // namespace wb::test
