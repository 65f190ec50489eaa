/*
 * Switches between menu screens by showing one object and hiding another, with no record of which
 * screen is current. The navigation operations therefore rely on being pressed from the screen
 * they hide. The sound and music operations swap two button objects and then pass the new state on
 * through the menu_sound functions, so the buttons swap even where the world has no Audio.
 */
#include "game/menu/guiscript.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "game/menu/menu_sound.hpp"
#include "game/state/keys.hpp"
#include "game/state/objects.hpp"

namespace game {

// The strings are the names under which fields and operations are registered, spellings such as
// onclick_settting included; a name changed here no longer matches whatever refers to the old one.
const wb::TypeInfo& guiscript::static_type() {
  static const wb::TypeInfo info =
      wb::describe<guiscript>("guiscript")
          .field("level_selection", &guiscript::level_selection)
          .field("level_selection2", &guiscript::level_selection2)
          .field("menu_screen", &guiscript::menu_screen)
          .field("setting_screen", &guiscript::setting_screen)
          .field("exit_screen", &guiscript::exit_screen)
          .field("soundoff", &guiscript::soundoff)
          .field("musicoff", &guiscript::musicoff)
          .field("soundonn", &guiscript::soundonn)
          .field("musiconn", &guiscript::musiconn)
          .op("onclick_level_selection", &guiscript::onclick_level_selection)
          .op("onclick_level_selection_back", &guiscript::onclick_level_selection_back)
          .op("onclick_level_selection_next", &guiscript::onclick_level_selection_next)
          .op("onclick_level_selection_prev", &guiscript::onclick_level_selection_prev)
          .op("onclick_settting", &guiscript::onclick_settting)
          .op("onclick_settting_back", &guiscript::onclick_settting_back)
          .op("onclick_soundoff", &guiscript::onclick_soundoff)
          .op("onclick_soundonn", &guiscript::onclick_soundonn)
          .op("onclick_musicoff", &guiscript::onclick_musicoff)
          .op("onclick_musiconn", &guiscript::onclick_musiconn)
          .op("exitbutton", &guiscript::exitbutton)
          .op("onclickplay", &guiscript::onclickplay)
          .build();
  return info;
}

void guiscript::onclick_level_selection() {
  show(level_selection, true);
  show(menu_screen, false);
}

// Expects the first page to be showing: level_selection2 is not touched here, so the way back from
// the second page leads through onclick_level_selection_prev.
void guiscript::onclick_level_selection_back() {
  show(level_selection, false);
  show(menu_screen, true);
}

void guiscript::onclick_level_selection_next() {
  show(level_selection2, true);
  show(level_selection, false);
}

void guiscript::onclick_level_selection_prev() {
  show(level_selection2, false);
  show(level_selection, true);
}

void guiscript::onclick_settting() {
  show(setting_screen, true);
  show(menu_screen, false);
}

void guiscript::onclick_settting_back() {
  show(setting_screen, false);
  show(menu_screen, true);
}

// Pressed while effects are audible; the false passed on means effects off, which set_effects_on
// turns into a mute.
void guiscript::onclick_soundoff() {
  show(soundoff, false);
  show(soundonn, true);
  set_effects_on(world(), false);
}

void guiscript::onclick_soundonn() {
  show(soundoff, true);
  show(soundonn, false);
  set_effects_on(world(), true);
}

void guiscript::onclick_musicoff() {
  show(musiconn, true);
  show(musicoff, false);
  set_music_on(world(), false);
}

void guiscript::onclick_musiconn() {
  show(musiconn, false);
  show(musicoff, true);
  set_music_on(world(), true);
}

void guiscript::exitbutton() {
  show(exit_screen, true);
  show(menu_screen, false);
}

// The scene is chosen by name here, while menuhandler loads its levels by build number.
void guiscript::onclickplay() {
  world().load_scene(scenes::test_scene_name);
}

}  // namespace game
