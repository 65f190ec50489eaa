#pragma once
// Notices: short messages a scene shows for a while ("Not enough coins", "Reward received"),
// and the place each scene keeps for them, clear of its own buttons and of the ads' banners.
// Main thread only.

#include "engine/core/component.hpp"

namespace wb {

// "Notice": on the object that shows the message. Once shown it hides that object again
// after `seconds` of real time (0: it stays until hidden), so a notice outlives neither a
// pause nor what it says; a later press that went through calls its operation "hide" to
// take it down at once. With `at_spot` it takes the place of the scene's NoticeSpot each
// time it shows (its UiRect becomes a copy of the spot's), so a notice made from one
// template stands where each scene keeps room for it.
// Registry fields: "seconds", "at_spot"; operation "hide".
class Notice : public Component {
  WB_TYPE(Notice)
 public:
  float seconds = 0.0f;
  bool at_spot = false;

  // Hides the notice's object (nothing when it is hidden already).
  void hide();

  void on_enable() override;
  void on_frame() override;

 private:
  float shown_for_ = 0.0f;  // real seconds since it last showed
};

// "NoticeSpot": where the scene's notices stand: the UiRect of its object, which sits on a
// canvas or panel that covers the screen (as a notice's own canvas does). One per scene;
// it draws nothing.
class NoticeSpot : public Component {
  WB_TYPE(NoticeSpot)
};

}  // namespace wb
