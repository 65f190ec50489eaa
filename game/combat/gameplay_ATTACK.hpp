#pragma once
// The player's two attacks and the ammunition shop of a level.
//
// - Melee (onclickattack): the attack clip plays and a 3-unit ray from snakeattackpoint
//   along its forward hurts the first thing it meets if that is tagged "Enemy" (one melee
//   hit of its enemyhealth); anything else in front shields the enemy. An animal touching
//   the snake, whose collider holds the ray's start, is the first thing it meets. No cost,
//   no cooldown.
// - Fire (on_click_instantiate): with ammunition ("firecount") above 0, the attack clip
//   plays, one unit is spent and the projectile is spawned at `point`; with none, the
//   ammunition shop (panel 8) opens instead.
// - Shop: 100 coins for 3, 150 for 5, 200 for 8; too few coins shows not_enough_cash and
//   changes nothing. on_click_shopback returns to play (panel 7).
// - Bitten: a mission script sets the class-wide bite report snakeattack (one per world,
//   ClassWide) to 1 when an enemy's bite reaches the player; the next per-frame step spawns the hit
//   effect on the player, plays the bitten clip and clears the report (the warnings of a
//   bite, its sound among them, are FightFeedback's).
// Every frame the ammunition and coin labels show the stored values.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace wb {
class Clip;
class Text;
}  // namespace wb

namespace game {

class gameplay_ATTACK : public wb::Component {
  WB_TYPE(gameplay_ATTACK)
 public:
  // Reach of the melee ray, in units.
  static constexpr float kMeleeReach = 3.0f;
  // Fade of the attack and bitten clips, in seconds (stopping every other clip).
  static constexpr float kAttackFade = 0.1f;
  // Clip layers of the attack and the bitten reaction.
  static constexpr int kAttackLayer = 11;
  static constexpr int kBittenLayer = 12;

  // One shop offer: its price in coins and the ammunition it adds.
  struct Offer {
    std::int32_t price;
    std::int32_t amount;
  };
  static constexpr Offer kOffer100{100, 3};
  static constexpr Offer kOffer150{150, 5};
  static constexpr Offer kOffer200{200, 8};

  // What every gameplay_ATTACK of one world shares, one for the whole class.
  struct ClassWide {
    // The bite report: set to 1 by a connecting enemy bite, consumed and cleared by the
    // next per-frame step.
    std::int32_t snakeattack = 0;
    // Nothing sets it.
    bool RewardShow = false;
  };
  static ClassWide& class_wide(wb::World& world) { return world.common<ClassWide>(); }

  // Ammunition as read from "firecount" in the latest frame (lowered at once by a spend).
  std::int32_t counter = 0;
  // The latest melee ray's hit, if it met anything.
  std::optional<wb::RayHit> Hitt;
  // The player; its clip animation plays the clips of this behaviour.
  wb::ObjectRef player;
  // Attack clip of both attacks (layer 11, once) and the bitten clip (layer 12, once).
  std::shared_ptr<const wb::Clip> Attack;
  std::shared_ptr<const wb::Clip> attacksnake;
  // Launch point of the fire projectile (position and rotation).
  wb::ObjectRef point;
  // The fire projectile, and the hit effect spawned on the bitten player.
  std::shared_ptr<const wb::Template> projectile;
  std::shared_ptr<const wb::Template> projectile2;
  // Ammunition and coin labels.
  wb::ComponentRef<wb::Text> countr;
  wb::ComponentRef<wb::Text> coins;
  // Notice that the coins do not cover an offer.
  wb::ObjectRef not_enough_cash;
  // Origin and direction (its forward) of the melee ray.
  wb::ObjectRef snakeattackpoint;

  void on_start() override;
  void on_frame() override;

  void onclickattack();
  void on_click_instantiate();
  void on_click_buy100();
  void on_click_buy150();
  void on_click_buy200();
  void on_click_shopback();
  // The level shop's video buttons grant nothing.
  void RewardVideo();
  void OnCLickvedio_button();

  // The registry's view of the class-wide values and of the latest hit's object.
  std::int32_t bite_report() const { return class_wide(world()).snakeattack; }
  void set_bite_report(std::int32_t value) { class_wide(world()).snakeattack = value; }
  bool reward_show() const { return class_wide(world()).RewardShow; }
  void set_reward_show(bool value) { class_wide(world()).RewardShow = value; }
  wb::ObjectRef hit_object() const { return Hitt ? Hitt->object : wb::ObjectRef(); }
  void set_hit_object(wb::ObjectRef) {}

 private:
  void buy(const Offer& offer);
  void play_attack(const std::shared_ptr<const wb::Clip>& clip);
  void refresh_labels();
};

}  // namespace game
