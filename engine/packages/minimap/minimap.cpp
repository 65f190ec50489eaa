/*
 * Computes what a map display draws: a clamped view height and a list of markers placed relative
 * to a centre object. The height comes from the scene, is replaced by a stored preference at
 * start, and goes back to the store through set_camera_height, which both zoom operations use.
 * markers() rebuilds one shared list on each call from the current centre, heading and height, so
 * nothing has to be kept in step between calls.
 */
#include "engine/packages/minimap/minimap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"

namespace wb {

const TypeInfo& MapMarker::static_type() {
  static const TypeInfo info = describe<MapMarker>("MapMarker")
                                   .field("icon", &MapMarker::icon)
                                   .field("color", &MapMarker::color)
                                   .field("hidden", &MapMarker::hidden_)
                                   .op("hide_icon", &MapMarker::hide_icon)
                                   .op("show_icon", &MapMarker::show_icon)
                                   .build();
  return info;
}

const TypeInfo& MapDisplay::static_type() {
  static const TypeInfo info = describe<MapDisplay>("MapDisplay")
                                   .field("player", &MapDisplay::player)
                                   .field("player_tag", &MapDisplay::player_tag)
                                   .field("camera_height", &MapDisplay::camera_height)
                                   .field("min_height", &MapDisplay::min_height)
                                   .field("max_height", &MapDisplay::max_height)
                                   .field("zoom_step", &MapDisplay::zoom_step)
                                   .field("field_of_view", &MapDisplay::field_of_view)
                                   .field("turn_with_player", &MapDisplay::turn_with_player)
                                   .op("zoom_in", &MapDisplay::zoom_in)
                                   .op("zoom_out", &MapDisplay::zoom_out)
                                   .build();
  return info;
}

namespace {

float within(float height, float lo, float hi) {
  // If the limits are crossed (lo above hi), lo wins; std::clamp would be undefined there.
  return std::max(lo, std::min(hi, height));
}

}  // namespace

void MapDisplay::on_start() {
  const Preferences* prefs = world().system<Preferences>();
  if (prefs && prefs->has_key(kHeightKey)) {
    camera_height = prefs->get_real(kHeightKey);
  }
  // Clamps the scene's value as well as a stored one, since the limits may have changed since it
  // was saved; the result is not written back.
  camera_height = within(camera_height, min_height, max_height);
}

void MapDisplay::set_camera_height(float height) {
  // A NaN would otherwise come out of within() as the upper limit and be stored.
  if (std::isnan(height)) {
    return;
  }
  height = within(height, min_height, max_height);
  // Compared after clamping, so zooming out at 200 with a limit of 200 writes nothing.
  if (height == camera_height) {
    return;
  }
  camera_height = height;
  if (Preferences* prefs = world().system<Preferences>()) {
    prefs->set_real(kHeightKey, height);
  }
}

Object* MapDisplay::centre() const {
  // A player set directly wins over the tag, which is looked up anew on each call.
  if (Object* p = player.get()) {
    return p;
  }
  return player_tag.empty() ? nullptr : world().find_with_tag(player_tag);
}

float MapDisplay::view_radius() const {
  // A height of 40 with a 60° view gives 40 × tan 30°, about 23.1 units.
  return camera_height * std::tan(glm::radians(field_of_view) * 0.5f);
}

const std::vector<MapItem>& MapDisplay::markers() const {
  items_.clear();
  const Object* c = centre();
  // Without a centre object the map is centred on the world origin, north up.
  Vec3 origin = c ? c->transform().position() : Vec3(0.0f);
  // Turning with the player puts the player's forward at the top of the map.
  float yaw = 0.0f;
  if (c && turn_with_player) {
    Vec3 f = c->transform().forward();
    yaw = std::atan2(f.x, f.z);
  }
  float cos_yaw = std::cos(yaw);
  float sin_yaw = std::sin(yaw);
  float radius = view_radius();
  for (Component* comp : world().find_all<MapMarker>()) {
    const auto* m = static_cast<const MapMarker*>(comp);
    if (!m->live() || m->icon_hidden()) {
      continue;
    }
    MapItem item;
    item.object = m->object().ref();
    item.icon = m->icon;
    item.color = m->color;
    item.offset = m->object().transform().position() - origin;
    // Rotates by the heading: facing +X (yaw 90°), a marker at offset (5, 0, 0) lands at (0, 5),
    // the top of the map.
    item.map = Vec2(item.offset.x * cos_yaw - item.offset.z * sin_yaw,
                    item.offset.x * sin_yaw + item.offset.z * cos_yaw);
    // The test is a circle on the ground plane and ignores height; markers outside it are still
    // listed, only flagged.
    item.in_view = glm::length(item.map) <= radius;
    items_.push_back(item);
  }
  return items_;
}

}  // namespace wb
