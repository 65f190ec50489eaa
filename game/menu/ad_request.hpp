#pragma once
// How the menu asks the ad controller for a rewarded video without knowing its class: the
// controller is found in the loaded scenes by its type name and its show operation is
// called by name, as a button would. No controller, nothing happens.

namespace wb {
class World;
}

namespace game {

// Name of the ad controller's type and of its rewarded-video request (AdMob network first).
inline constexpr const char* kAdControllerType = "GoogleAdMobController";
inline constexpr const char* kShowRewardedAdGoogleFirst = "ShowRewardedAd_GoogleAdPriority";

// Calls the request on the first live ad controller of the loaded scenes. False when there
// is none (or it has no such operation).
bool request_rewarded_video(wb::World& world);

}  // namespace game
