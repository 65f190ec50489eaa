#pragma once
// The UI system of a world: the screen size, draw order, hit testing and pointer routing.
//
// Draw order: first the canvases placed in the world (below a scene object, the way health
// bars float over creatures), then the screen canvases, so no world-anchored UI ever covers
// a panel or a control; within each group canvases by sort_order (then in the order they
// became active), each tree depth first: a parent before its children, earlier siblings
// before later ones, so later ones are drawn over earlier ones. Hidden objects (inactive)
// and their subtrees are not drawn and take no input.
//
// Hit testing looks for the topmost object of a screen canvas under a screen point that
// takes pointer input: a live Button, a live PointerEvents, or a live Image with
// catch_pointer. The input goes to the nearest object from there upwards (the object itself
// first) that has a live Button or PointerEvents; an image over a button therefore blocks it
// unless it belongs to the button's own tree (its label, its picture). Canvases placed in
// the world take no pointer: they are not drawn where their layout puts them.
//
// Laying out for the draw happens in the frame: each frame's UI stage, after the behaviours,
// fits the canvases to the screen and decides what the draw shows (laid_out()): each shown
// object in draw order, each Text's lines (wrapped with the measure of the face that draws)
// and how much of it shows, and whether each Image shows (a lock picture shows only on a
// locked button). The draw reads that and changes nothing.
//
// Install one per world: world.add_system(std::make_unique<wb::UiSystem>(world)).
// Main thread only.

#include <vector>

#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/icon_book.hpp"
#include "engine/ui/text_layout.hpp"

namespace wb {

class UiSystem : public System {
 public:
  Stage stage() const override { return Stage::ui; }
  // The screen starts at 1920 × 1080 until the window, the runner (--screen) or a test says
  // otherwise.
  explicit UiSystem(World& world) : world_(world) {}

  // The screen the UI is laid out for, in pixels: the window sets its drawable size before
  // each frame, the headless runner the size of --screen, so hit testing in either lays out
  // exactly what the window shows. Fits the screen canvases to it at once.
  void set_screen_size(float width, float height);
  Vec2 screen_size() const { return screen_; }
  // True when the screen is taller than it is wide: UiRects then take their portrait
  // placement where they have one.
  bool portrait() const { return screen_.y > screen_.x; }

  // Fits every screen canvas's reference layout inside the screen: a screen narrower than
  // the reference (portrait, 4:3) makes the canvas follow the width (match 0), a wider one
  // its height (match 1), so no part of a layout made for the reference falls off an edge.
  // Canvases placed in the world keep their own layout. Runs in each frame's after-frame
  // update too, for canvases that showed up during the frame.
  void fit_canvases();

  // Every shown object under a live canvas, in draw order (canvas objects included), as
  // the scene stands now: what input and tests look through. The list is valid until the
  // next call or the next change to the scene.
  const std::vector<Object*>& draw_list() const;

  // The sprite name of a lock picture: on a child of a Button it shows only while the
  // button is locked.
  static constexpr std::string_view kLockSprite = "lock";
  // The font the face that draws measures text with (its renderer's); nullptr, the start,
  // lays text out in lines split at '\n' only. It must outlive the frames it is used in.
  void set_text_measure(const TextMeasure* measure) { measure_ = measure; }
  // The game's icons, drawn by name (icon_book.hpp); the game fills the book before play.
  IconBook& icons() { return icons_; }
  const IconBook& icons() const { return icons_; }

  // What the last frame laid out for the draw: the shown objects in draw order. An object
  // removed since reads as gone.
  const std::vector<ObjectRef>& laid_out() const { return laid_out_; }

  // The topmost object under `point` that takes pointer input, whether or not it can
  // receive it; nullptr when there is none.
  Object* top_element(const Vec2& point) const;
  // The object that receives a pointer at `point` (it has a live Button or PointerEvents),
  // or nullptr when nothing does or an image blocks the point.
  Object* hit_test(const Vec2& point) const;
  // True when something that takes pointer input is drawn over `below` at `point`: an
  // element after it in draw order and outside its own tree (a panel opened over a stick),
  // or any element when `below` is on no canvas (drawn under them all).
  bool covered(const Object& below, const Vec2& point) const;

  // Pointer routing for the windowed game. Down: the receiver's PointerEvents are pressed
  // and its interactable Button is held. Up: the object that got the down is released (its
  // PointerEvents on_up, its Button let go) and, when the pointer is still over it, its
  // Button is clicked. `pointer` tells simultaneous touches apart.
  void pointer_down(const Vec2& point, int pointer = 0);
  void pointer_up(const Vec2& point, int pointer = 0);

  void on_scene_loaded(World& world) override;
  void on_after_frame(World& world, float frame_time) override;

 private:
  // Decides what the draw shows from the scene as the frame left it.
  void lay_out();

  struct Press {
    int pointer;
    ObjectRef object;
  };

  World& world_;
  Vec2 screen_{1920.0f, 1080.0f};
  mutable std::vector<Object*> draw_list_;
  mutable std::vector<Component*> canvases_;
  std::vector<Press> presses_;
  const TextMeasure* measure_ = nullptr;
  IconBook icons_;
  std::vector<ObjectRef> laid_out_;
};

}  // namespace wb
