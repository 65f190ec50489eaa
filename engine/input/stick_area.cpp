/*
 * Works out the stick's rectangle afresh on each call; nothing here is cached.
 */
#include "engine/input/stick_area.hpp"

namespace wb {

Rect joystick_rect(const TouchJoystick& stick, Vec2 screen) {
  if (canvas_of(stick.object())) {
    return screen_rect_of(stick.object());
  }
  return corner_square(screen, true, false, 0.34f, 0.06f);
}

}  // namespace wb
