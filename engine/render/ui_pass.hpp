#pragma once
// The UI pass: draws every shown object of the world's canvases in the UiSystem's draw
// order, in window pixels.
//
// - Image: its colour (times its Button's current tint) in its rectangle, cut to its fill:
//   horizontal from the left, vertical from the bottom, radial clockwise from the top.
//   `sprite` picks a drawn shape: "" a button plate on a Button, a rounded box when it is
//   smaller than the screen, a plain rectangle when it covers it; "rounded", "panel", "button",
//   "circle", "ring", "bar" (a rounded track); the UI's own icons "heart", "coin", "star",
//   "play", "pause", "back", "next", "up", "down", "close", "lock", "check", "home",
//   "restart", "video"; else an icon of the UiSystem's book, which the game fills
//   (engine/ui/icon_book.hpp). A name that is none of these draws a rounded rectangle.
// - Text: its lines as the UiSystem's frame laid them out, at its size (reference pixels
//   times the canvas scale), aligned in its rectangle.
// - A locked Button (not interactable): as the frame decided, the captions on its child
//   objects are dimmed, and a "lock" image on a child shows only while it is locked.
// - A "bar" filling horizontally keeps its round end once it is as long as it is high.
// - TouchJoystick: the stick's base and knob at its offset, where input touches it
//   (engine/input/stick_area.hpp).
// - MapDisplay: a round map with the markers around the player (an icon "dot" is a dot,
//   any other names a sprite as an Image's does; the player is the arrow in the middle),
//   in its rectangle when it sits under a canvas, else in the upper right corner.
// Main thread, GL context current.

#include "engine/input/stick_area.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/icon_book.hpp"
#include "engine/ui/layout.hpp"

namespace wb {

class World;

// A canvas placed below a scene object (not at the root, and not inside another canvas) is
// drawn in the world when a view is given: its layout, made at the canvas's reference size
// whatever the screen's shape, shrinks to a panel kWorldCanvasWidth metres wide centred on the
// canvas object's position and facing the eye, the way health bars float over enemies, under every
// screen canvas (the UiSystem's draw order). Without a view it is skipped. It takes no pointer
// input.
inline constexpr float kWorldCanvasWidth = 2.0f;

// Draws the world's UI as the frame left it: the UiSystem's screen size and canvas fit
// come from the frame (ui_system.hpp), so this only reads. `width` × `height`: the drawable
// in pixels (the window sets the UiSystem's screen to it before each frame). `view`: the
// renderer's view of this frame, for canvases in the world.
void draw_ui(const World& world, Painter& painter, int width, int height,
             const View* view = nullptr);

// Draws a named sprite in a rectangle (also used by the console and the ad view): one of
// the renderer's own shapes, else the book's icon of that name (`icons` may be null).
void draw_sprite(Painter& painter, std::string_view sprite, Vec2 min, Vec2 max, Vec4 colour,
                 const IconBook* icons = nullptr);
// True for the renderer's own sprite names ("" and the list above); any other name is an
// icon of the book or none.
bool is_own_sprite(std::string_view name);
// Draws an icon's shapes in a rectangle's centred square, in `colour` and its shades.
void draw_icon(Painter& painter, const Icon& icon, Vec2 min, Vec2 max, Vec4 colour);

}  // namespace wb
