#pragma once
// Where the on-screen stick of a TouchJoystick is touched and drawn: its rectangle when it
// sits under a canvas, else a square in the lower left corner of the screen. Input routes
// pointers by it and the UI pass draws the stick in it, so the two always agree.

#include "engine/core/math.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/ui/layout.hpp"

namespace wb {

// `screen`: the UiSystem's screen size in pixels.
Rect joystick_rect(const TouchJoystick& stick, Vec2 screen);

}  // namespace wb
