#pragma once
// A menu built from separate screen objects: the main screen, two pages of level
// selection, settings and the exit confirmation, with their own sound and music toggles
// and a play button that starts the scene "testScene". Every operation only shows and
// hides screen objects (or loads that scene); nothing runs per frame and nothing is stored.

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace game {

class guiscript : public wb::Component {
  WB_TYPE(guiscript)
 public:
  wb::ObjectRef level_selection;   // first page of level selection
  wb::ObjectRef level_selection2;  // second page
  wb::ObjectRef menu_screen;       // main screen
  wb::ObjectRef setting_screen;
  wb::ObjectRef exit_screen;
  wb::ObjectRef soundoff;
  wb::ObjectRef musicoff;
  wb::ObjectRef soundonn;
  wb::ObjectRef musiconn;

  void onclick_level_selection();
  void onclick_level_selection_back();
  void onclick_level_selection_next();
  void onclick_level_selection_prev();
  void onclick_settting();
  void onclick_settting_back();
  void onclick_soundoff();
  void onclick_soundonn();
  void onclick_musicoff();
  void onclick_musiconn();
  // Shows the exit confirmation; it does not quit (the main menu's exit button does).
  void exitbutton();
  // Loads the scene named "testScene", replacing the current scene.
  void onclickplay();
};

}  // namespace game
