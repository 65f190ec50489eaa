#include "game/combat/gameplay_ATTACK.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/play/gameplay.hpp"
#include "game/state/keys.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"
#include "game/state/sounds.hpp"

namespace game {

namespace {

constexpr std::string_view kEnemyTag = "Enemy";

bool within(const wb::Object& object, const wb::Object& root) {
  for (const wb::Object* o = &object; o; o = o->parent()) {
    if (o == &root) {
      return true;
    }
  }
  return false;
}

// What the melee ray meets first. A ray passes out of a collider it starts in, so an animal
// pressed against the snake's head, holding the ray's start, would never be met, just when
// it bites back: a collider that holds the start is the nearest of all, at distance 0 (an
// enemy among them first). The attacker's own colliders never count.
std::optional<wb::RayHit> melee_ray(const wb::PhysicsWorld& physics, const wb::Object& origin,
                                    const wb::Object* attacker) {
  const wb::Vec3 from = origin.transform().position();
  const wb::Vec3 along = origin.transform().forward();
  std::optional<wb::RayHit> touching;
  for (const wb::ObjectRef& ref : physics.colliders_at(from)) {
    const wb::Object* held = ref.get();
    if (!held || (attacker && within(*held, *attacker)) ||
        (touching && touching->tag == kEnemyTag)) {
      continue;
    }
    if (!touching || held->tag() == kEnemyTag) {
      touching = wb::RayHit{ref, from, 0.0f, held->tag(), -along};
    }
  }
  if (touching) {
    return touching;
  }
  return physics.ray_cast(from, along, gameplay_ATTACK::kMeleeReach);
}

}  // namespace

const wb::TypeInfo& gameplay_ATTACK::static_type() {
  static const wb::TypeInfo info =
      wb::describe<gameplay_ATTACK>("gameplay_ATTACK")
          .field("counter", &gameplay_ATTACK::counter)
          .property("Hitt", &gameplay_ATTACK::hit_object, &gameplay_ATTACK::set_hit_object)
          .field("player", &gameplay_ATTACK::player)
          .field("Attack", &gameplay_ATTACK::Attack)
          .field("attacksnake", &gameplay_ATTACK::attacksnake)
          .property("snakeattack", &gameplay_ATTACK::bite_report, &gameplay_ATTACK::set_bite_report)
          .field("point", &gameplay_ATTACK::point)
          .field("projectile", &gameplay_ATTACK::projectile)
          .field("projectile2", &gameplay_ATTACK::projectile2)
          .field("countr", &gameplay_ATTACK::countr)
          .field("coins", &gameplay_ATTACK::coins)
          .field("not_enough_cash", &gameplay_ATTACK::not_enough_cash)
          .field("snakeattackpoint", &gameplay_ATTACK::snakeattackpoint)
          .property("RewardShow", &gameplay_ATTACK::reward_show, &gameplay_ATTACK::set_reward_show)
          .op("onclickattack", &gameplay_ATTACK::onclickattack)
          .op("on_click_instantiate", &gameplay_ATTACK::on_click_instantiate)
          .op("on_click_buy100", &gameplay_ATTACK::on_click_buy100)
          .op("on_click_buy150", &gameplay_ATTACK::on_click_buy150)
          .op("on_click_buy200", &gameplay_ATTACK::on_click_buy200)
          .op("on_click_shopback", &gameplay_ATTACK::on_click_shopback)
          .op("RewardVideo", &gameplay_ATTACK::RewardVideo)
          .op("OnCLickvedio_button", &gameplay_ATTACK::OnCLickvedio_button)
          .build();
  return info;
}

void gameplay_ATTACK::on_start() {
  show(not_enough_cash, false);
  class_wide(world()) = {};
  wb::Object* body = player.get();
  if (auto* clips = body ? body->get<wb::ClipAnimation>() : nullptr) {
    if (Attack) {
      clips->set_layer(Attack->name(), kAttackLayer);
      clips->set_wrap(Attack->name(), wb::WrapMode::once);
    }
    if (attacksnake) {
      clips->set_layer(attacksnake->name(), kBittenLayer);
      clips->set_wrap(attacksnake->name(), wb::WrapMode::once);
    }
  }
  // The labels show the store from the first frame on, also before the first step.
  refresh_labels();
}

void gameplay_ATTACK::on_frame() {
  // The bitten sound is the fight's warnings' (FightFeedback), in every level.
  std::int32_t& snakeattack = class_wide(world()).snakeattack;
  if (snakeattack == 1) {
    if (wb::Object* body = player.get()) {
      if (projectile2) {
        world().spawn(*projectile2, body->transform().position(), body->transform().rotation());
      }
      play_attack(attacksnake);
    }
    snakeattack = 0;
  }
  refresh_labels();
}

void gameplay_ATTACK::refresh_labels() {
  counter = read_int(world(), keys::firecount);
  if (wb::Text* label = coins.get()) {
    label->set_text(std::to_string(read_int(world(), keys::coins)));
  }
  if (wb::Text* label = countr.get()) {
    label->set_text(std::to_string(counter));
  }
}

void gameplay_ATTACK::play_attack(const std::shared_ptr<const wb::Clip>& clip) {
  wb::Object* body = player.get();
  auto* clips = body ? body->get<wb::ClipAnimation>() : nullptr;
  if (clips && clip) {
    clips->cross_fade(clip->name(), kAttackFade, wb::FadeMode::all_layers);
  }
}

void gameplay_ATTACK::onclickattack() {
  play_attack(Attack);
  Hitt.reset();
  const wb::Object* origin = snakeattackpoint.get();
  const auto* physics = world().system<wb::PhysicsWorld>();
  if (!origin || !physics) {
    return;
  }
  Hitt = melee_ray(*physics, *origin, player.get());
  if (!Hitt || Hitt->tag != kEnemyTag) {
    return;
  }
  if (wb::Object* struck = Hitt->object.get()) {
    if (auto* health = struck->get<enemyhealth>()) {
      health->enemyhealthloose();
    }
  }
}

void gameplay_ATTACK::on_click_instantiate() {
  // `counter` follows a spend at once and the store is checked before it is lowered, so
  // presses that come faster than the frame (two in one frame with one unit left) fire
  // once and then open the shop; the ammunition never goes below 0.
  const std::int32_t stored = counter > 0 ? read_int(world(), keys::firecount) : 0;
  if (stored <= 0) {
    counter = 0;
    if (auto* level = world().find<gameplay>()) {
      level->onclickbutton(gameplay::kShopPanel);
    }
    return;
  }
  play_attack(Attack);
  write_int(world(), keys::firecount, stored - 1);
  counter = std::min(counter, stored) - 1;
  const wb::Object* launch = point.get();
  if (projectile && launch) {
    world().spawn(*projectile, launch->transform().position(), launch->transform().rotation());
  }
  play_sound(world(), sounds::fire);
}

void gameplay_ATTACK::buy(const Offer& offer) {
  if (read_int(world(), keys::coins) < offer.price) {
    show(not_enough_cash, true);
    return;
  }
  change_balance(world(), keys::coins, -offer.price);
  change_balance(world(), keys::firecount, offer.amount);
}

void gameplay_ATTACK::on_click_buy100() {
  buy(kOffer100);
}

void gameplay_ATTACK::on_click_buy150() {
  buy(kOffer150);
}

void gameplay_ATTACK::on_click_buy200() {
  buy(kOffer200);
}

void gameplay_ATTACK::on_click_shopback() {
  if (auto* level = world().find<gameplay>()) {
    level->onclickbutton(gameplay::kPlayPanel);
  }
}

void gameplay_ATTACK::RewardVideo() {}

void gameplay_ATTACK::OnCLickvedio_button() {
  class_wide(world()).RewardShow = false;
}

}  // namespace game
