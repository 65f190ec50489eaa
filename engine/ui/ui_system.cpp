#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"

namespace wb {
namespace {

void collect(Object& o, std::vector<Object*>& out) {
  if (!o.active_in_hierarchy()) {
    return;
  }
  out.push_back(&o);
  for (Object* child : o.children()) {
    collect(*child, out);
  }
}

// Wider than receives_pointer: an image with catch_pointer ends the search here yet cannot be the
// receiver, which is how it blocks what lies beneath.
bool takes_pointer(const Object& o) {
  if (const Button* b = o.get<Button>(); b && b->live()) {
    return true;
  }
  if (const PointerEvents* p = o.get<PointerEvents>(); p && p->live()) {
    return true;
  }
  const Image* image = o.get<Image>();
  return image && image->live() && image->catch_pointer;
}

bool receives_pointer(const Object& o) {
  const Button* b = o.get<Button>();
  const PointerEvents* p = o.get<PointerEvents>();
  return (b && b->live()) || (p && p->live());
}

}  // namespace

const std::vector<Object*>& UiSystem::draw_list() const {
  canvases_.clear();
  for (Component* c : world_.find_all<Canvas>()) {
    // A canvas inside another canvas's tree is drawn as part of that tree.
    const Object* parent = c->object().parent();
    if (c->live() && !(parent && canvas_of(*parent))) {
      canvases_.push_back(c);
    }
  }
  // Stable, and in place: a few canvases, sorted without the buffer std::stable_sort takes.
  auto before = [](const Component* a, const Component* b) {
    const bool a_world = drawn_in_world(a->object());
    const bool b_world = drawn_in_world(b->object());
    if (a_world != b_world) {
      return a_world;
    }
    return static_cast<const Canvas*>(a)->sort_order < static_cast<const Canvas*>(b)->sort_order;
  };
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    for (std::size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j) {
      std::swap(canvases_[j], canvases_[j - 1]);
    }
  }
  draw_list_.clear();
  for (Component* c : canvases_) {
    collect(c->object(), draw_list_);
  }
  return draw_list_;
}

Object* UiSystem::top_element(const Vec2& point) const {
  const std::vector<Object*>& list = draw_list();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (takes_pointer(**it) && screen_rect_of(**it).contains(point)) {
      // The world's canvases are drawn first: from here down nothing is where it is laid out.
      const Object* root = root_canvas_of(**it);
      return root && drawn_in_world(*root) ? nullptr : *it;
    }
  }
  return nullptr;
}

bool UiSystem::covered(const Object& below, const Vec2& point) const {
  const Object* top = top_element(point);
  if (!top) {
    return false;
  }
  const std::vector<Object*>& list = draw_list();
  const auto at_below = std::find(list.begin(), list.end(), &below);
  if (at_below == list.end()) {
    return true;
  }
  for (const Object* o = top; o; o = o->parent()) {
    if (o == &below) {
      return false;  // part of the control itself
    }
  }
  return std::find(list.begin(), list.end(), top) > at_below;
}

Object* UiSystem::hit_test(const Vec2& point) const {
  for (Object* o = top_element(point); o; o = o->parent()) {
    if (receives_pointer(*o)) {
      return o;
    }
    // The climb ends at the nearest canvas, after that canvas object itself was tested, so objects
    // above it do not receive the input.
    if (o->get<Canvas>()) {
      break;
    }
  }
  return nullptr;
}

void UiSystem::pointer_down(const Vec2& point, int pointer) {
  Object* target = hit_test(point);
  // A new down with the same id replaces the old press, so presses_ holds at most one entry per
  // pointer.
  std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
  if (!target) {
    return;
  }
  presses_.push_back({pointer, target->ref()});
  if (Button* b = target->get<Button>(); b && b->live() && b->interactable()) {
    b->set_pressed(true);
  }
  if (PointerEvents* p = target->get<PointerEvents>()) {
    p->press();
  }
}

void UiSystem::pointer_up(const Vec2& point, int pointer) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& p) { return p.pointer == pointer; });
  if (it == presses_.end()) {
    return;
  }
  ObjectRef pressed = it->object;
  presses_.erase(it);
  Object* target = pressed.get();
  if (!target) {
    return;
  }
  if (PointerEvents* p = target->get<PointerEvents>()) {
    p->release();
  }
  if (Button* b = target->get<Button>()) {
    bool was_held = b->pressed();
    b->set_pressed(false);
    // A button that could not be held (not interactable) still hears the press, so it
    // can refuse it out loud.
    if ((was_held || !b->interactable()) && hit_test(point) == target) {
      b->click();
    }
  }
}

void UiSystem::set_screen_size(float width, float height) {
  screen_ = Vec2(width, height);
  fit_canvases();
}

void UiSystem::fit_canvases() {
  const float aspect = std::max(screen_.x, 1.0f) / std::max(screen_.y, 1.0f);
  for (Component* c : world_.find_all<Canvas>()) {
    if (!c || !c->live() || c->object().parent()) {
      continue;  // canvases in the world keep their own layout
    }
    auto* canvas = static_cast<Canvas*>(c);
    const float reference = canvas->reference_width / std::max(canvas->reference_height, 1.0f);
    canvas->match = aspect < reference ? 0.0f : 1.0f;
  }
}

void UiSystem::on_scene_loaded(World& world) {
  (void)world;
  presses_.clear();
  laid_out_.clear();
  fit_canvases();
}

void UiSystem::on_after_frame(World& world, float frame_time) {
  (void)world, (void)frame_time;
  fit_canvases();
  lay_out();
}

namespace {

// Captions under a locked button show this much of themselves.
constexpr float kLockedCaption = 0.45f;

}  // namespace

void UiSystem::lay_out() {
  laid_out_.clear();
  for (Object* object : draw_list()) {
    laid_out_.push_back(object->ref());
    // A locked button (one not interactable) shows it: its captions dim and a lock picture
    // on it appears; the lock is hidden while the button can be pressed.
    const Button* owner = object->parent() ? object->parent()->get<Button>() : nullptr;
    const bool owner_locked = owner && owner->enabled() && !owner->interactable();
    if (Image* image = object->get<Image>()) {
      image->drawn_ = !(owner && image->sprite == kLockSprite && !owner_locked);
    }
    Text* text = object->get<Text>();
    if (!text) {
      continue;
    }
    text->opacity_ = owner_locked ? kLockedCaption : 1.0f;
    // Without a measure (a world that draws nothing) lines break only at '\n', whatever the
    // size and room, so neither is worked out.
    float size = 0.0f;
    float room = 0.0f;
    if (measure_) {
      const Canvas* canvas = canvas_of(*object);
      size = std::max(text->size * (canvas ? canvas->scale() : 1.0f), 4.0f);
      room = std::max(screen_rect_of(*object).width(), size);
    }
    text->lines_.clear();
    const char* start = text->text().data();
    for_each_line(text->text(), size, room, measure_, [&](std::string_view line) {
      text->lines_.push_back({static_cast<std::uint32_t>(line.data() - start),
                              static_cast<std::uint32_t>(line.size())});
    });
  }
}

}  // namespace wb
