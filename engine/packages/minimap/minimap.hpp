#pragma once
// The map package: markers on scene objects and the data a map display draws.
//
// "MapMarker" puts an object on the map with an icon that can be hidden (a defeated enemy's
// icon goes). "MapDisplay" is the map itself: a top-down view centred on the player from a
// camera height (its zoom), listing the shown markers relative to the player. The camera
// height is the player's setting, kept in the preference store as the real
// "MinimapCameraHeight": read when the display starts, written whenever it changes.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_values.hpp"

namespace wb {

// "MapMarker". Registry fields: "icon", "color", "hidden"; operations "hide_icon",
// "show_icon".
class MapMarker : public Component {
  WB_TYPE(MapMarker)
 public:
  std::string icon = "dot";  // the icon's picture name
  Color color = kWhite;

  void hide_icon() { hidden_ = true; }
  void show_icon() { hidden_ = false; }
  bool icon_hidden() const { return hidden_; }

 private:
  bool hidden_ = false;
};

// One marker as the map shows it.
struct MapItem {
  ObjectRef object;
  std::string_view icon;  // valid while the marker lives
  Color color;
  Vec3 offset{0.0f};  // world position minus the player's
  // On the map, in world units from the centre: x to the right, y forward (up on the map).
  // North-up unless the display turns with the player.
  Vec2 map{0.0f};
  bool in_view = false;  // within view_radius() of the centre
};

// "MapDisplay". Registry fields: "player", "player_tag", "camera_height", "min_height",
// "max_height", "zoom_step", "field_of_view", "turn_with_player"; operations "zoom_in",
// "zoom_out".
class MapDisplay : public Component {
  WB_TYPE(MapDisplay)
 public:
  static constexpr std::string_view kHeightKey = "MinimapCameraHeight";

  ObjectRef player;        // the centre; empty: the active object tagged `player_tag`
  std::string player_tag;  // empty: no centre but `player`
  float camera_height = 40.0f;  // world units above the player; the scene's default
  float min_height = 10.0f;
  float max_height = 200.0f;
  float zoom_step = 10.0f;
  float field_of_view = 60.0f;  // degrees, the map camera's view across
  bool turn_with_player = false;

  // Reads the stored height (when the store has one) into camera_height, within the limits.
  void on_start() override;

  // Sets the height within min_height..max_height and stores it when it changed.
  void set_camera_height(float height);
  void zoom_in() { set_camera_height(camera_height - zoom_step); }
  void zoom_out() { set_camera_height(camera_height + zoom_step); }

  // The object the map centres on, or nullptr.
  Object* centre() const;
  // Half the width of ground the map shows: camera_height × tan(field_of_view / 2).
  float view_radius() const;
  // Every marker to show: switched on, on a shown object, icon not hidden; in the order of
  // the world's find index. The list is valid until the next call.
  const std::vector<MapItem>& markers() const;

 private:
  mutable std::vector<MapItem> items_;
};

}  // namespace wb
