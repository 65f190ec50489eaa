/*
 * Hands the description of each behaviour type listed here to a type registry, one add per type.
 * The name a scene uses is not set here: it comes from the type's own static_type(), as "gameplay"
 * does in its describe() call. A new behaviour therefore needs its header included above and one
 * add line in its group below. The groups only order the list for readers; there is no branching,
 * and no call uses the result of another.
 */
#include "game/register.hpp"

#include "game/ads/Adsshow.hpp"
#include "game/ads/GoogleAdMobController.hpp"
#include "game/ads/Loadingadsoff.hpp"
#include "game/ads/VexaADSInitilization.hpp"
#include "game/ads/VexaBannerAd.hpp"
#include "game/ads/VexaIntertisial.hpp"
#include "game/ads/VexaRewarded.hpp"
#include "game/combat/Adforcebotal.hpp"
#include "game/combat/CharacterAnimation.hpp"
#include "game/combat/DamageManager.hpp"
#include "game/combat/FightFeedback.hpp"
#include "game/combat/PatrolBehavior.hpp"
#include "game/combat/ProjectileFlight.hpp"
#include "game/combat/SteeringChoice.hpp"
#include "game/combat/StoredNumberLabel.hpp"
#include "game/combat/Threat.hpp"
#include "game/combat/TimedRemoval.hpp"
#include "game/combat/attack.hpp"
#include "game/combat/childFollowScript2.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/floatinghealth.hpp"
#include "game/combat/gameplay_ATTACK.hpp"
#include "game/combat/randommove.hpp"
#include "game/combat/runbutton.hpp"
#include "game/levels/completelevel.hpp"
#include "game/levels/level_2.hpp"
#include "game/levels/level_3.hpp"
#include "game/levels/level_4.hpp"
#include "game/levels/level_5.hpp"
#include "game/levels/level_6.hpp"
#include "game/levels/level_7.hpp"
#include "game/levels/ontrigger.hpp"
#include "game/levels/ontriggerclear.hpp"
#include "game/menu/Gamepromo.hpp"
#include "game/menu/guiscript.hpp"
#include "game/menu/menuCaller.hpp"
#include "game/menu/menufeedback.hpp"
#include "game/menu/menuhandler.hpp"
#include "game/play/gameplay.hpp"
#include "game/state/save_notice.hpp"

namespace game {

// Each static_type() returns a reference. For gameplay and SaveNotice it refers to a
// function-local static, built on the first call and kept until the program ends, so filling a
// second registry reuses the same description.
void register_game_types(wb::TypeRegistry& registry) {
  // Saved progress: the notice shown while progress cannot be saved.
  registry.add(SaveNotice::static_type());
  // Menus and progression.
  registry.add(menuhandler::static_type());
  registry.add(menufeedback::static_type());
  registry.add(guiscript::static_type());
  registry.add(menuCaller::static_type());
  registry.add(Gamepromo::static_type());
  // Level play.
  registry.add(gameplay::static_type());
  // Player and combat.
  registry.add(CharacterAnimation::static_type());
  registry.add(runbutton::static_type());
  registry.add(SteeringChoice::static_type());
  registry.add(Threat::static_type());
  registry.add(FightFeedback::static_type());
  registry.add(attack::static_type());
  // A separate type from both gameplay and attack, despite the shared words; each needs its own
  // line.
  registry.add(gameplay_ATTACK::static_type());
  registry.add(enemyhealth::static_type());
  registry.add(floatinghealth::static_type());
  registry.add(DamageManager::static_type());
  registry.add(Adforcebotal::static_type());
  registry.add(ProjectileFlight::static_type());
  registry.add(TimedRemoval::static_type());
  registry.add(StoredNumberLabel::static_type());
  // Creature movement.
  registry.add(childFollowScript2::static_type());
  registry.add(randommove::static_type());
  registry.add(PatrolBehavior::static_type());
  // Level missions.
  registry.add(level_2::static_type());
  // The numbered level types run from level_2 to level_7; the list has no level_1.
  registry.add(level_3::static_type());
  registry.add(ontriggerclear::static_type());
  registry.add(level_4::static_type());
  registry.add(level_5::static_type());
  registry.add(level_6::static_type());
  // No header named after this type is included; its declaration arrives through one of the
  // headers above.
  registry.add(level_6b::static_type());
  registry.add(level_7::static_type());
  registry.add(ontrigger::static_type());
  registry.add(completelevel::static_type());
  // Advertising.
  registry.add(GoogleAdMobController::static_type());
  // The spelling must match the class and its header exactly, here and in the include.
  registry.add(VexaADSInitilization::static_type());
  registry.add(VexaIntertisial::static_type());
  registry.add(VexaRewarded::static_type());
  registry.add(VexaBannerAd::static_type());
  registry.add(Adsshow::static_type());
  // Like level_6b, this type has no include of its own name, so removing a header that looks
  // unused can break this line.
  registry.add(AdsshowInst::static_type());
  registry.add(Loadingadsoff::static_type());
}

}  // namespace game
