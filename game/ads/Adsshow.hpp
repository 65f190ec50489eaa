#pragma once
// An ad trigger: asks for an interstitial (and optionally the rectangle banner) each time
// its object is enabled. Its twin AdsshowInst does the same; a scene uses either.

#include "game/ads/ad_trigger.hpp"

namespace game {

class Adsshow : public ad_trigger {
  WB_TYPE(Adsshow)
};

class AdsshowInst : public ad_trigger {
  WB_TYPE(AdsshowInst)
};

}  // namespace game
