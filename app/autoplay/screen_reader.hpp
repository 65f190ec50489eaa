#pragma once
// What the autoplayer sees: the buttons shown on screen with their labels and places, the
// player, the animals with their health bars, the level's own health bar. It only reads the
// world, as a player reads the screen; nothing here changes a field.
//
// Main thread only; the pointers it returns are good until the next frame.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/ui/layout.hpp"

namespace app {

struct ShownButton {
  const wb::Object* object = nullptr;
  std::string label;  // the text of its Label child, as drawn ("" without one)
  wb::Rect rect;      // on screen, in pixels
};

// Where the player stands and which way it faces, on the ground plane.
struct Pose {
  wb::Vec3 position{};
  float yaw_degrees = 0.0f;  // 0 faces +z, 90 faces +x
};

// An animal of the plan as one look at the screen finds it.
struct SeenAnimal {
  std::string path;
  bool shown = false;  // still in the world (a defeated one is hidden or removed)
  wb::Vec3 position{};
  std::optional<float> health;  // its floating bar, when it has one
  bool on_screen = false;       // the camera shows it: in front, inside the screen, not fogged
  bool on_map = false;          // the map shows its icon
};

// One look at the field of play.
struct Sight {
  double time = 0.0;  // on the autoplayer's real clock
  std::optional<Pose> player;
  float camera_yaw = 0.0f;  // the camera's heading on the ground, as Pose::yaw_degrees
  // How the stick steers: the player's own setting.
  wb::Steering steering = wb::Steering::direct;
  std::vector<SeenAnimal> animals;
  std::optional<wb::Vec2> prompt;  // where a shown "DEFEAT THE" prompt is tapped
};

class ScreenReader {
 public:
  explicit ScreenReader(const wb::World& world) : world_(world) {}

  // Every shown, interactable button a finger could press now, topmost last.
  std::vector<ShownButton> buttons() const;
  // The shown button whose label starts with `label` (the topmost when several do).
  std::optional<ShownButton> button_labelled(std::string_view label) const;
  // The point a finger taps on a shown button: the middle of the part no other element
  // covers (the middle itself when it is the button's own).
  std::optional<wb::Vec2> tap_point(const ShownButton& button) const;

  // The player of a level, when one is in the scene.
  std::optional<Pose> player() const;
  // An object shown in the world by its path (an animal, a point to reach).
  const wb::Object* shown(std::string_view path) const;
  // How full an animal's floating health bar is, 0..1; nullopt when it has none (a bar
  // hidden until the first bite still tells a full animal).
  std::optional<float> health_of(const wb::Object& animal) const;
  // How full the player's health bar on the level's screen is, 0..1 (1 when the level has none).
  float player_health() const;
  // A look at the player, the camera and the animals of `animals` (by path, in that order).
  Sight look(const std::vector<std::string>& animals, double time) const;
  // Whether the camera shows a world point on the screen (in front, inside it, short of
  // the fog's end).
  bool on_screen(const wb::Vec3& point) const;
  // The active scene's build number and name.
  int scene() const;
  std::string scene_name() const;

 private:
  const wb::World& world_;
};

}  // namespace app
