#pragma once
// What both ad triggers do: each time their object is enabled, ask the ad controller for
// an interstitial on a following frame (and the rectangle banner with it); when it is
// disabled, hide the rectangle banner again. Without an ad controller nothing happens.

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace game {

class ad_trigger : public wb::Component {
 public:
  // Also show the rectangle banner while the object is enabled.
  bool RecBanner = false;
  // Ask with the Vexa network first (else the AdMob network first).
  bool Vexapiror = false;

  void on_enable() override;
  void on_disable() override;

 private:
  wb::Routine delayenable();
};

}  // namespace game
