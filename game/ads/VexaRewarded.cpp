#include "game/ads/VexaRewarded.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "game/ads/GoogleAdMobController.hpp"
#include "game/ads/vexa_placement.hpp"

namespace game {

const wb::TypeInfo& VexaRewarded::static_type() {
  static const wb::TypeInfo info = wb::describe<VexaRewarded>("VexaRewarded")
                                       .field("_androidAdUnitId", &VexaRewarded::_androidAdUnitId)
                                       .field("_iOsAdUnitId", &VexaRewarded::_iOsAdUnitId)
                                       .field("_adUnitId", &VexaRewarded::_adUnitId)
                                       .op("LoadAd", &VexaRewarded::LoadAd)
                                       .op("ShowAd", &VexaRewarded::ShowAd)
                                       .build();
  return info;
}

VexaRewarded::~VexaRewarded() {
  on_remove();
}

void VexaRewarded::on_create() {
  _adUnitId = vexa_placement(world(), "Rewarded_Android", "Rewarded_iOS", _adUnitId);
  if (auto* vexa = world().system<wb::vexa::Network>(); vexa && !object().removal_pending()) {
    network_ = vexa;
    network_->attach(static_cast<wb::vexa::LoadListener*>(this));
    network_->attach(static_cast<wb::vexa::ShowListener*>(this));
  }
}

void VexaRewarded::on_remove() {
  if (network_) {
    network_->detach(static_cast<wb::vexa::LoadListener*>(this));
    network_->detach(static_cast<wb::vexa::ShowListener*>(this));
    network_ = nullptr;
  }
}

void VexaRewarded::LoadAd() {
  wb::log_line(wb::LogLevel::info, "Loading Ad: " + _adUnitId);
  if (network_) {
    network_->load(_adUnitId, this);
  }
}

void VexaRewarded::ShowAd() {
  if (network_) {
    network_->show(_adUnitId, this);
  }
}

void VexaRewarded::on_ad_loaded(std::string_view placement) {
  wb::log_line(wb::LogLevel::info, "Ad Loaded: " + std::string(placement));
}

void VexaRewarded::on_ad_failed_to_load(std::string_view placement, wb::vexa::LoadError error,
                                        std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Error loading Ad Unit " + std::string(placement) + ": " +
                                          std::string(wb::vexa::to_string(error)) + " - " +
                                          std::string(message));
}

void VexaRewarded::on_show_failure(std::string_view placement, wb::vexa::ShowError error,
                                   std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Error showing Ad Unit " + std::string(placement) + ": " +
                                          std::string(wb::vexa::to_string(error)) + " - " +
                                          std::string(message));
}

void VexaRewarded::on_show_start(std::string_view placement) {
  (void)placement;
  LoadAd();
}

void VexaRewarded::on_show_click(std::string_view placement) {
  (void)placement;
  LoadAd();
}

void VexaRewarded::on_show_complete(std::string_view placement, wb::vexa::CompletionState state) {
  if (placement != _adUnitId || state != wb::vexa::CompletionState::completed) {
    return;
  }
  wb::log_line(wb::LogLevel::info, "Vexa Ads Rewarded Ad Completed");
  if (auto* controller = GoogleAdMobController::Instance(world())) {
    controller->GivenRewardVexa();
  }
  if (network_) {
    network_->load(_adUnitId, this);
  }
}

}  // namespace game
