/*
 * Chooses a game id on creation, registers as the network's initialisation listener and starts
 * initialisation. The outcome comes back through the two callbacks, and success sets off the first
 * load of both full-screen adapters. The network pointer is non-null exactly while this object is
 * registered, which lets removal and destruction share the duty of detaching.
 */
#include "game/ads/VexaADSInitilization.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform_services.hpp"
#include "game/ads/GoogleAdMobController.hpp"
#include "game/ads/VexaIntertisial.hpp"
#include "game/ads/VexaRewarded.hpp"

namespace game {

const wb::TypeInfo& VexaADSInitilization::static_type() {
  static const wb::TypeInfo info = wb::describe<VexaADSInitilization>("VexaADSInitilization")
                                       .field("_gameId", &VexaADSInitilization::_gameId)
                                       .op("InitializeAds", &VexaADSInitilization::InitializeAds)
                                       .build();
  return info;
}

// Detaches only if on_remove has not already done so, since that clears the pointer. The network
// must not keep a listener that no longer exists.
VexaADSInitilization::~VexaADSInitilization() {
  if (network_) {
    network_->detach(static_cast<wb::vexa::InitializationListener*>(this));
  }
}

void VexaADSInitilization::on_create() {
  if (object().removal_pending()) {
    return;  // beside a controller copy that removed itself: nothing to initialise
  }
  auto* controller = object().get<GoogleAdMobController>();
  auto* services = world().system<wb::PlatformServices>();
  const wb::RunningPlatform platform = services ? services->platform() : wb::RunningPlatform::other;
  const bool test = controller && controller->Test;
  // For example, Android with Test on takes kVexaGameId, and iOS with Test off takes
  // IOS_VexaAD_ID. On other platforms, or without a controller, _gameId keeps its value up to this
  // point.
  if (controller) {
    if (test) {
      if (platform == wb::RunningPlatform::android || platform == wb::RunningPlatform::ios) {
        _gameId = std::string(kVexaGameId);
      }
    } else if (platform == wb::RunningPlatform::android) {
      _gameId = controller->Andriod_VexaAD_ID;
    } else if (platform == wb::RunningPlatform::ios) {
      _gameId = controller->IOS_VexaAD_ID;
    }
  }
  // Comes after the controller's choice so that it wins in the editor, with or without a
  // controller.
  if (platform == wb::RunningPlatform::windows_editor) {
    _gameId = std::string(kVexaGameId);
  }
  InitializeAds();
}

void VexaADSInitilization::on_remove() {
  if (network_) {
    network_->detach(static_cast<wb::vexa::InitializationListener*>(this));
    network_ = nullptr;
  }
}

void VexaADSInitilization::InitializeAds() {
  auto* vexa = world().system<wb::vexa::Network>();
  if (!vexa) {
    return;
  }
  // InitializeAds is also registered as an operation and can run more than once. The listener is
  // attached only the first time, while initialize is requested on every call.
  if (!network_) {
    network_ = vexa;
    network_->attach(static_cast<wb::vexa::InitializationListener*>(this));
  }
  auto* controller = object().get<GoogleAdMobController>();
  network_->initialize(_gameId, controller && controller->Test, this);
}

void VexaADSInitilization::on_initialization_complete() {
  wb::log_line(wb::LogLevel::info, "Vexa Ads initialization complete.");
  // The adapters are looked up now rather than stored earlier, and each is optional: a missing one
  // does not stop the other from loading.
  if (auto* rewarded = world().find<VexaRewarded>()) {
    rewarded->LoadAd();
  }
  if (auto* interstitial = world().find<VexaIntertisial>()) {
    interstitial->LoadAd();
  }
}

void VexaADSInitilization::on_initialization_failed(wb::vexa::InitializationError error,
                                                    std::string_view message) {
  wb::log_line(wb::LogLevel::warning,
               "Vexa Ads Initialization Failed: " + std::string(wb::vexa::to_string(error)) +
                   " - " + std::string(message));
}

}  // namespace game
