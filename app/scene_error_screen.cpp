/*
 * Turns the errors of a failed scene load into a screen built in code, and leaves the world alone
 * when the list is empty. on_scene_loaded makes a root canvas, then uses placed for positioned
 * children and label for their text. The button's click entry leads to
 * SceneErrorBack::back_to_start, which asks for scene 0. The whole tree is put together first and
 * awakened from its root at the end.
 */
#include "app/scene_error_screen.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"

namespace app {

namespace {

// The screen's colours: a dark sheet, a red title, white lines.
constexpr wb::Color kSheet{0.06f, 0.07f, 0.10f, 1.0f};
constexpr wb::Color kTitle{0.94f, 0.33f, 0.31f, 1.0f};
constexpr wb::Color kLines{1.0f, 1.0f, 1.0f, 1.0f};
constexpr wb::Color kButton{0.36f, 0.48f, 0.92f, 1.0f};
// More lines than this do not fit on the screen; the first ones say where to look.
constexpr std::size_t kShownLines = 12;

// Both anchors get the same point, a fraction of the parent, so the rectangle does not stretch
// with the parent and keeps the given size. {0.5, 0.12} is halfway across and 12% along the
// height.
wb::Object& placed(wb::World& world, const char* name, wb::Object& parent, wb::Vec2 anchor,
                   wb::Vec2 size) {
  wb::Object& o = world.create_object(name, &parent);
  auto& rect = o.add<wb::UiRect>();
  rect.anchor_min = rect.anchor_max = anchor;
  rect.size = size;
  return o;
}

wb::Text& label(wb::Object& o, std::string text, float size, wb::Color color,
                wb::TextAlignment alignment) {
  auto& t = o.add<wb::Text>();
  t.set_text(std::move(text));
  t.size = size;
  t.color = color;
  t.alignment = alignment;
  return t;
}

}  // namespace

const wb::TypeInfo& SceneErrorBack::static_type() {
  static const wb::TypeInfo info = wb::describe<SceneErrorBack>("SceneErrorBack")
                                       .op("back_to_start", &SceneErrorBack::back_to_start)
                                       .build();
  return info;
}

void SceneErrorBack::back_to_start() {
  world().load_scene(0);
}

void SceneErrorScreen::on_scene_loaded(wb::World& world) {
  const std::vector<std::string>& errors = world.scene_errors();
  if (errors.empty()) {
    return;
  }
  wb::Object& root = world.create_object("SceneError");
  auto& canvas = root.add<wb::Canvas>();
  canvas.sort_order = 1000;  // over anything that survived the load
  root.add<wb::Image>().color = kSheet;

  label(placed(world, "Title", root, {0.5f, 0.12f}, {1700, 120}), "This scene could not be loaded",
        72, kTitle, wb::TextAlignment::center);
  std::string lines;
  // The newline goes before each line but the first, so the text has no trailing blank line. With
  // 15 errors, 12 are listed and the note below says "(3 more in the log)".
  for (std::size_t i = 0; i < errors.size() && i < kShownLines; ++i) {
    lines += (i ? "\n" : "") + errors[i];
  }
  if (errors.size() > kShownLines) {
    lines += "\n(" + std::to_string(errors.size() - kShownLines) + " more in the log)";
  }
  label(placed(world, "Errors", root, {0.5f, 0.5f}, {1700, 620}), lines, 30, kLines,
        wb::TextAlignment::top_left);

  wb::Object& back = placed(world, "Back", root, {0.5f, 0.88f}, {560, 130});
  back.add<wb::Image>().color = kButton;
  auto& button = back.add<wb::Button>();
  auto& target = back.add<SceneErrorBack>();
  // The click finds its operation by name, so this string must match the one given to op in
  // static_type. The target sits on the same object as the button.
  button.on_click.entries.push_back({wb::ComponentRef<wb::Component>(&target),
                                     SceneErrorBack::static_type().find_operation("back_to_start"),
                                     0});
  label(placed(world, "Label", back, {0.5f, 0.5f}, {560, 130}), "BACK TO THE START", 48, kLines,
        wb::TextAlignment::center);
  world.awaken(root);
}

}  // namespace app
