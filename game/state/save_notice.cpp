/*
 * Copies the preference store's saving state onto the notice object each frame.
 */
#include "game/state/save_notice.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"

namespace game {

const wb::TypeInfo& SaveNotice::static_type() {
  static const wb::TypeInfo info =
      wb::describe<SaveNotice>("SaveNotice").field("notice", &SaveNotice::notice).build();
  return info;
}

void SaveNotice::on_start() {
  // Sets the notice at once, so its scene state does not linger.
  on_frame();
}

void SaveNotice::on_frame() {
  const wb::Preferences* prefs = preferences(world());
  // A world without a store shows no notice.
  show(notice, prefs != nullptr && !prefs->saving());
}

}  // namespace game
