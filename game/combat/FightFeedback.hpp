#pragma once
// What a fight shows and tells the player, on a level's screen:
//
// - Bitten: whenever the player's health bar drops (every enemy bite drains it), the
//   screen's edges flash red, the health bar shakes, the bitten sound plays and the phone
//   vibrates, once as the bite begins and again every kPulse seconds while it goes on.
// - Closing in: a creature marked as a Threat that comes within kNear units and gets
//   nearer (or stands within kClose) is marked over its head while the screen shows it (its
//   own health display marks it instead while that shows), and pointed to by an arrow at
//   the screen's edge while it is off the screen; the mark lingers kLinger seconds.
// - Hurt: whenever an enemy's health bar drops, a hit mark flashes over it with the damage
//   ("-15" for a bite of 0.15 of its bar) rising and fading over kHitSeconds.
// Its pictures are images of the level's play panel, shown and hidden by their alpha (so
// a warning costs no change of the scene's tree), placed in screen pixels from where the
// camera shows the creatures. The drain rates and the bars are the missions' own; this only
// watches them. Game time: everything stands still while the game is paused.

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"

namespace wb {
class Camera;
class Image;
class UiRect;
}  // namespace wb

namespace game {

class FightFeedback : public wb::Component {
  WB_TYPE(FightFeedback)
 public:
  static constexpr double kPulse = 0.5;          // seconds between warnings of one bite
  static constexpr double kFlashSeconds = 0.45;  // the red edges fade over this
  static constexpr float kFlashAlpha = 0.6f;
  static constexpr double kShakeSeconds = 0.35;
  static constexpr float kShakePixels = 14.0f;  // reference pixels, either way
  static constexpr float kNear = 9.0f;          // units: a threat closing in from here is marked
  static constexpr float kClose = 3.0f;         // units: marked while this near
  static constexpr double kLinger = 0.6;
  static constexpr double kHitSeconds = 0.7;
  static constexpr float kEdgeInset = 80.0f;  // reference pixels from the screen's edge

  // The player's health bar (its drops are bites) and the bar to shake.
  wb::ComponentRef<wb::Image> health;
  wb::ComponentRef<wb::UiRect> health_bar;
  // The red strips along the screen's edges.
  std::vector<wb::ComponentRef<wb::Image>> edges;
  // Pictures for threats: arrows at the edge (their sprite turns to point), marks over them.
  std::vector<wb::ComponentRef<wb::Image>> arrows;
  std::vector<wb::ComponentRef<wb::Image>> marks;
  // Hit marks, each with a Text below it for the damage.
  std::vector<wb::ComponentRef<wb::Image>> hits;

  void on_start() override;
  void on_frame() override;

 private:
  struct Watched {
    wb::ObjectRef enemy;
    wb::ComponentRef<wb::Image> bar;
    float fill = 1.0f;
  };
  struct Shown {
    wb::ObjectRef enemy;
    double since = -1.0;
    float damage = 0.0f;
  };

  void warn_of_bites(double now);
  void mark_threats(double now);
  void show_hits(double now);
  // Where a world point shows, in screen pixels; false behind the camera, or with no camera
  // or UI.
  bool to_screen(const wb::Vec3& world, wb::Vec2& out) const;
  // Puts a picture's centre at a screen pixel, or hides it.
  void place(wb::Image& picture, const wb::Vec2* at, float alpha);

  float last_fill_ = 1.0f;
  double last_warning_ = -1.0;  // game time of the latest warning of a bite (negative: none)
  double bite_ends_ = -1.0;     // a drop within this time is the same bite going on
  wb::Vec2 bar_rest_{0.0f};
  std::vector<Watched> watched_;
  std::vector<Shown> shown_;
  const wb::Camera* camera_ = nullptr;
};

}  // namespace game
