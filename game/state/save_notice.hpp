#pragma once
// The notice that the player's progress cannot be saved: shown while the preference store
// cannot write its file (a full disk, no permission, another running copy of the game, a
// store from a newer version), hidden as soon as it saves again. The menu and every level
// frame hold one, so the player is never left believing that progress is kept.

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace game {

class SaveNotice : public wb::Component {
  WB_TYPE(SaveNotice)
 public:
  // The notice itself; not the object of this behaviour, which must stay active to look.
  wb::ObjectRef notice;

  void on_start() override;
  void on_frame() override;
};

}  // namespace game
