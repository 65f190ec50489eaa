#pragma once
// The player's locomotion clip: "move", "idle" or "death", chosen once per frame from the
// joystick axes, the mover's grounded state and the level's death flag.
//
// The choice runs in the after-frame hook, so it sees this frame's axes and death flag
// after every per-frame hook has run. Five requests are tested in a fixed order and each
// one that holds cross-fades (0.3 s, same layer); the last request of the frame wins:
//   1. grounded and "Vertical" != 0                    → "move"
//   2. grounded, "Vertical" = 0 and "Horizontal" = 0   → "idle"
//   3. the level play controller's tester2 (dead)      → "death"
//   4. grounded, "Vertical" = 0 and "Horizontal" > 0   → "move"
//   5. grounded, "Vertical" = 0 and "Horizontal" < 0   → "move"
// So a player in the air keeps its last clip, and a dead player turning on the spot ends
// the frame with "move" requested. Asking for the clip already fading in continues it.

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class CharacterMover;
class ClipAnimation;
}  // namespace wb

namespace game {

class CharacterAnimation : public wb::Component {
  WB_TYPE(CharacterAnimation)
 public:
  // The player's character mover (only its grounded state is read) and clip animation:
  // each is the first of its kind on this object or, failing that, below it; filled when
  // the scene starts.
  wb::ComponentRef<wb::CharacterMover> cc;
  wb::ComponentRef<wb::ClipAnimation> anim;

  void on_start() override;
  void on_after_frame() override;
};

// The clip that the frame's requests leave fading in, or an empty view when no request
// holds (the player is in the air and alive): the rule above as a pure function.
std::string_view locomotion_clip(bool grounded, float vertical, float horizontal, bool dead);

}  // namespace game
