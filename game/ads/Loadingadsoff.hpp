#pragma once
// Removes its overlay the ad controller's wait (delay_in_ADs, of scaled time) after the
// overlay is enabled: how the loading overlay goes once its ad is due. Without an ad
// controller it waits the controller's default, 2 s.

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace game {

class Loadingadsoff : public wb::Component {
  WB_TYPE(Loadingadsoff)
 public:
  void on_enable() override;

 private:
  wb::Routine adsoff();
};

}  // namespace game
