#include "game/ads/VexaIntertisial.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "game/ads/vexa_placement.hpp"

namespace game {

const wb::TypeInfo& VexaIntertisial::static_type() {
  static const wb::TypeInfo info =
      wb::describe<VexaIntertisial>("VexaIntertisial")
          .field("_androidAdUnitId", &VexaIntertisial::_androidAdUnitId)
          .field("_iOsAdUnitId", &VexaIntertisial::_iOsAdUnitId)
          .field("_adUnitId", &VexaIntertisial::_adUnitId)
          .op("LoadAd", &VexaIntertisial::LoadAd)
          .op("ShowAd", &VexaIntertisial::ShowAd)
          .build();
  return info;
}

VexaIntertisial::~VexaIntertisial() {
  on_remove();
}

void VexaIntertisial::on_create() {
  // The placement names of the table, whatever the per-platform fields say.
  _adUnitId = vexa_placement(world(), "Interstitial_Android", "Interstitial_iOS", _adUnitId);
  if (auto* vexa = world().system<wb::vexa::Network>(); vexa && !object().removal_pending()) {
    network_ = vexa;
    network_->attach(static_cast<wb::vexa::LoadListener*>(this));
    network_->attach(static_cast<wb::vexa::ShowListener*>(this));
  }
}

void VexaIntertisial::on_remove() {
  if (network_) {
    network_->detach(static_cast<wb::vexa::LoadListener*>(this));
    network_->detach(static_cast<wb::vexa::ShowListener*>(this));
    network_ = nullptr;
  }
}

void VexaIntertisial::LoadAd() {
  wb::log_line(wb::LogLevel::info, "Loading Ad: " + _adUnitId);
  if (network_) {
    network_->load(_adUnitId, this);
  }
}

void VexaIntertisial::ShowAd() {
  wb::log_line(wb::LogLevel::info, "Showing Ad: " + _adUnitId);
  if (network_) {
    network_->show(_adUnitId, this);
  }
}

void VexaIntertisial::on_ad_loaded(std::string_view placement) {
  (void)placement;
}

void VexaIntertisial::on_ad_failed_to_load(std::string_view placement, wb::vexa::LoadError error,
                                           std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Error loading Ad Unit: " + std::string(placement) + " - " +
                                          std::string(wb::vexa::to_string(error)) + " - " +
                                          std::string(message));
}

void VexaIntertisial::on_show_failure(std::string_view placement, wb::vexa::ShowError error,
                                      std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Error showing Ad Unit " + std::string(placement) + ": " +
                                          std::string(wb::vexa::to_string(error)) + " - " +
                                          std::string(message));
}

void VexaIntertisial::on_show_start(std::string_view placement) {
  (void)placement;
}

void VexaIntertisial::on_show_click(std::string_view placement) {
  (void)placement;
}

void VexaIntertisial::on_show_complete(std::string_view placement,
                                       wb::vexa::CompletionState state) {
  (void)placement, (void)state;
  LoadAd();
}

}  // namespace game
