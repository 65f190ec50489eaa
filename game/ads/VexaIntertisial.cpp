/*
 * Adds logging and a reload cycle to the shared full-screen adapter: a show request goes to the
 * base class, and the network's completion report leads back to LoadAd so that another ad is
 * requested for the next show.
 */
#include "game/ads/VexaIntertisial.hpp"

#include <string>

#include "engine/log/log.hpp"

namespace game {

const wb::TypeInfo& VexaIntertisial::static_type() {
  static const wb::TypeInfo info = describe_adapter<VexaIntertisial>("VexaIntertisial")
                                       .op("LoadAd", &VexaIntertisial::LoadAd)
                                       .op("ShowAd", &VexaIntertisial::ShowAd)
                                       .build();
  return info;
}

void VexaIntertisial::ShowAd() {
  wb::log_line(wb::LogLevel::info, "Showing Ad: " + _adUnitId);
  show_placement();
}

void VexaIntertisial::on_ad_failed_to_load(std::string_view placement, wb::vexa::LoadError error,
                                           std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Error loading Ad Unit: " + std::string(placement) + " - " +
                                          std::string(wb::vexa::to_string(error)) + " - " +
                                          std::string(message));
}

// Neither argument is checked, so a show that ended in a state other than completed is followed by
// a reload too.
void VexaIntertisial::on_show_complete(std::string_view placement,
                                       wb::vexa::CompletionState state) {
  (void)placement, (void)state;
  LoadAd();
}

}  // namespace game
