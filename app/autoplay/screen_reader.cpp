/*
 * Answers the autoplayer's questions about the screen from the live world, without changing it.
 * Buttons come from the UI's draw list and are then narrowed by hit tests to those a tap would
 * reach. look gathers the player, camera, stick, animals and prompt into one Sight, building on
 * the smaller queries. A missing system or object gives an empty result or a default, not an
 * error.
 */
#include "app/autoplay/screen_reader.hpp"

#include <cmath>

#include "engine/packages/minimap/minimap.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/visual/camera.hpp"

namespace app {

namespace {

// The label a player reads on a button: the first shown text under it.
std::string label_of(const wb::Object& object) {
  if (const auto* text = object.get<wb::Text>(); text && text->live()) {
    return text->text();
  }
  for (const wb::Object* child : object.children()) {
    if (child->active_in_hierarchy()) {
      std::string found = label_of(*child);
      if (!found.empty()) {
        return found;
      }
    }
  }
  return {};
}

float yaw_of(const wb::Vec3& forward) {
  // x comes first in atan2 so that the angle is measured from +z: a forward of (0, 0, 1) gives 0,
  // (1, 0, 0) gives 90 and (-1, 0, 0) gives -90. The height part is ignored.
  return static_cast<float>(std::atan2(forward.x, forward.z) * 180.0 / M_PI);
}

}  // namespace

std::vector<ShownButton> ScreenReader::buttons() const {
  std::vector<ShownButton> out;
  auto* ui = world_.system<wb::UiSystem>();
  if (!ui) {
    return out;
  }
  // Keeps the draw order, which button_labelled relies on to pick the topmost match. Whether
  // something covers a button is not tested here; tap_point does that.
  for (const wb::Object* object : ui->draw_list()) {
    const auto* button = object->get<wb::Button>();
    if (button && button->live() && button->interactable()) {
      out.push_back(ShownButton{object, label_of(*object), wb::screen_rect_of(*object)});
    }
  }
  return out;
}

std::optional<ShownButton> ScreenReader::button_labelled(std::string_view label) const {
  std::optional<ShownButton> found;
  for (ShownButton& b : buttons()) {
    // There is no early exit, so a later match replaces an earlier one and the last drawn wins. A
    // button with no reachable point is passed over, even if its label fits.
    if (std::string_view(b.label).substr(0, label.size()) == label && tap_point(b)) {
      found = std::move(b);
    }
  }
  return found;
}

std::optional<wb::Vec2> ScreenReader::tap_point(const ShownButton& button) const {
  auto* ui = world_.system<wb::UiSystem>();
  if (!ui) {
    return std::nullopt;
  }
  // The middle first, then a grid over the button, as a thumb finds the part it can reach.
  constexpr int kSteps = 4;
  const wb::Vec2 middle = button.rect.center();
  // The hit must be the button's own object; a hit on anything else counts as covered.
  if (ui->hit_test(middle) == button.object) {
    return middle;
  }
  // Tries the points at 1/4, 2/4 and 3/4 of each side, which stay off the edges. For a button at
  // (100, 200) sized 80 by 40 the first is (120, 210). The first hit is returned, so the order of
  // the loops decides between several free spots.
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const wb::Vec2 p =
          button.rect.min + button.rect.size() * wb::Vec2(static_cast<float>(i) / kSteps,
                                                          static_cast<float>(j) / kSteps);
      if (ui->hit_test(p) == button.object) {
        return p;
      }
    }
  }
  return std::nullopt;
}

std::optional<Pose> ScreenReader::player() const {
  const wb::Object* player = shown("/Player");
  if (!player) {
    return std::nullopt;
  }
  Pose pose;
  pose.position = player->transform().position();
  const wb::Vec3 forward = player->transform().forward();
  pose.yaw_degrees = yaw_of(forward);
  return pose;
}

bool ScreenReader::on_screen(const wb::Vec3& point) const {
  const wb::Camera* camera = wb::live_camera(world_);
  const auto* ui = world_.system<wb::UiSystem>();
  if (!camera || !ui) {
    return false;
  }
  const wb::Vec2 screen = ui->screen_size();
  const std::optional<wb::Vec2> at = wb::screen_point(*camera, point, screen);
  // screen_point may give no position, so `at` is tested before it is read. Points exactly on the
  // screen's edge count as inside, while the distance from the camera must be strictly less than
  // fog_end.
  return at && at->x >= 0.0f && at->y >= 0.0f && at->x <= screen.x && at->y <= screen.y &&
         wb::distance(camera->object().transform().position(), point) < camera->fog_end;
}

Sight ScreenReader::look(const std::vector<std::string>& animals, double time) const {
  Sight sight;
  sight.time = time;
  sight.player = player();
  // Without a live camera the heading stays 0, and without a joystick the steering stays direct,
  // the defaults in Sight.
  if (const wb::Camera* camera = wb::live_camera(world_)) {
    sight.camera_yaw = yaw_of(camera->object().transform().forward());
  }
  if (const auto* stick = world_.find<wb::TouchJoystick>()) {
    sight.steering = stick->steering;
  }
  const wb::MapDisplay* map = nullptr;
  // Only the first live map is used; with none, every animal's on_map stays false.
  for (const wb::Component* c : world_.find_all<wb::MapDisplay>()) {
    if (c && c->live()) {
      map = static_cast<const wb::MapDisplay*>(c);
      break;
    }
  }
  // Each path gets an entry even when its animal is gone, with `shown` false, so the results match
  // `animals` in number and order.
  for (const std::string& path : animals) {
    SeenAnimal seen;
    seen.path = path;
    if (const wb::Object* animal = shown(path)) {
      seen.shown = true;
      seen.position = animal->transform().position();
      seen.health = health_of(*animal);
      // The middle of the animal, not its feet, is what shows.
      seen.on_screen = on_screen(seen.position + wb::Vec3(0.0f, 0.5f, 0.0f));
      if (map) {
        for (const wb::MapItem& item : map->markers()) {
          // Markers are matched by object identity, not by name or path.
          if (item.object.get() == animal) {
            seen.on_map = item.in_view;
          }
        }
      }
    }
    sight.animals.push_back(std::move(seen));
  }
  if (std::optional<ShownButton> prompt = button_labelled("DEFEAT THE")) {
    // button_labelled returns the button rather than the point it found, so the point is worked
    // out again here.
    sight.prompt = tap_point(*prompt);
  }
  return sight;
}

const wb::Object* ScreenReader::shown(std::string_view path) const {
  const wb::Object* object = world_.find_path(path);
  // An object waiting to be removed counts as gone even while it is still active, so a defeated
  // animal is not chased in its last moments.
  return object && object->active_in_hierarchy() && !object->removal_pending() ? object : nullptr;
}

std::optional<float> ScreenReader::health_of(const wb::Object& animal) const {
  // The path is relative to the animal, and the bar's active state is not tested, so a hidden bar
  // still gives its value. A missing fill or image gives nullopt, which differs from a health of
  // 0.
  const wb::Object* fill = animal.find_path("HealthBar/Back/Fill");
  if (!fill) {
    return std::nullopt;
  }
  const auto* image = fill->get<wb::Image>();
  return image ? std::optional<float>(image->fill()) : std::nullopt;
}

float ScreenReader::player_health() const {
  // Read while the clear panel covers the play panel too: the bar as last shown.
  const wb::Object* fill = world_.find_path("/LevelUI/Play/Health/Fill");
  const auto* image = fill ? fill->get<wb::Image>() : nullptr;
  return image ? image->fill() : 1.0f;
}

int ScreenReader::scene() const {
  return world_.active_scene().build_number;
}

std::string ScreenReader::scene_name() const {
  return world_.active_scene().name;
}

}  // namespace app
