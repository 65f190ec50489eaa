#pragma once
// The level in which the player unlocks the controls. Three marked enemies, tagged "Enemy",
// "Enemy2" and "Enemy3", each show their prompt while the player stands within 1 unit
// (exactly 1 included); pressing a prompt defeats its enemy at once: the attack clip plays,
// two effects are spawned where it stood, the enemy and its map icon go, the enemies-left
// count drops and one control is unlocked (attack for "Enemy", run for "Enemy2", fire for
// "Enemy3"), in whatever order the enemies are defeated. With no enemy left the clear event
// pays and stores the progress once; the empty panel follows 2 s later and the clear panel
// (once per level load) 4 s later.
//
// The level opens with the objective panel; its confirm button calls ok(), which starts
// play. One of four control layouts (positions 1 to 4 of the lists run, attak and
// attakfire; position 0 is never chosen) is drawn at random when the behaviour is created.
//
// Sits on the player object: its clips play on the clip animation of its own object.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/scene.hpp"

namespace wb {
class Clip;
class Text;
}  // namespace wb

namespace game {

class gameplay;

class attack : public wb::Component {
  WB_TYPE(attack)
 public:
  // A prompt shows while the player is at most this far from its enemy.
  static constexpr float kPromptReach = 1.0f;
  static constexpr std::int32_t kEnemies = 3;
  // Seconds of scaled time from the clear event to the empty and the clear panel.
  static constexpr double kEmptyDelay = 2.0;
  static constexpr double kClearDelay = 4.0;
  // Fade of the attack clips, in seconds (stopping every other clip).
  static constexpr float kAttackFade = 0.1f;

  // Attack clip played at each defeat (layer 11, once).
  std::shared_ptr<const wb::Clip> Attack;
  // Layer 2, once; never played here.
  std::shared_ptr<const wb::Clip> Attack1;
  // Layer 3, once; played by onclickattack2.
  std::shared_ptr<const wb::Clip> Attack2;
  // Enemies-left label.
  wb::ComponentRef<wb::Text> enemyleft;
  // The two effects spawned where a defeated enemy stood.
  std::shared_ptr<const wb::Template> projectile;
  std::shared_ptr<const wb::Template> projectile1;
  // The player; enemy distances are measured from its position.
  wb::ObjectRef player;
  // The three marked enemies, found by tag when the scene starts.
  wb::ObjectRef enemy;
  wb::ObjectRef enemy2;
  wb::ObjectRef enemy3;
  // Defeat prompts of enemy, enemy2 and enemy3.
  wb::ObjectRef pick;
  wb::ObjectRef pick1;
  wb::ObjectRef pick2;
  // Attack control (unlocked by "Enemy") and fire control (unlocked by "Enemy3").
  wb::ObjectRef attack1;
  wb::ObjectRef attackfire;
  // Objective panel shown at the start of the level.
  wb::ObjectRef objective;
  // Run button (unlocked by "Enemy2").
  wb::ObjectRef run_button;
  // The level's play controller.
  wb::ComponentRef<gameplay> gm;
  // Distances from player to enemy, enemy2, enemy3, measured every frame.
  float distance = 0.0f;
  float distance2 = 0.0f;
  float distance3 = 0.0f;
  // Parallel lists of control-layout variants (position 0 unused).
  std::vector<wb::ObjectRef> run;
  std::vector<wb::ObjectRef> attak;
  std::vector<wb::ObjectRef> attakfire;
  // Position of the layout drawn at creation, 1 to 4.
  std::int32_t counter = 0;
  // The matching enemy is not defeated yet (its prompt may show).
  bool tes = true;
  bool tes2 = true;
  bool tes3 = true;
  // The clear event has not fired yet.
  bool tes4 = true;
  // Enemies left; 3 when the scene starts.
  std::int32_t totalenemy = kEnemies;

  void on_create() override;
  void on_start() override;
  void on_frame() override;

  // The prompts' buttons: each defeats its enemy and unlocks its control.
  void unlockbuttonsattack();
  void unlockbuttonsrun();
  void unlockbuttonsattackfire();
  // Plays Attack2 (0.1 s, stopping every other clip).
  void onclickattack2();
  // Diagnostics only: a red debug ray 10 units along this object's forward for 0.5 s.
  void onclickattack1();
  // The objective's confirm button: hides it and starts play (panel 7).
  void ok();
  // Delayed calls after the clear event: the empty panel, then the clear panel once.
  void empty_screen();
  void ClearGame();

 private:
  void defeat(bool& flag, const wb::ObjectRef& target, const wb::ObjectRef& prompt,
              const wb::ObjectRef& control);
  gameplay* controller() const;
};

}  // namespace game
