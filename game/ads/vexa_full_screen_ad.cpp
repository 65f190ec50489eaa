/*
 * Keeps the link between a full-screen adapter and the Vexa network. Creation picks the placement
 * and attaches both listeners, load and show pass that placement on, and removal detaches. While
 * not attached, load and show requests do nothing.
 */
#include "game/ads/vexa_full_screen_ad.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "game/ads/vexa_placement.hpp"

namespace game {

vexa_full_screen_ad::vexa_full_screen_ad(std::string_view android_placement,
                                         std::string_view ios_placement)
    : _androidAdUnitId(android_placement),
      _iOsAdUnitId(ios_placement),
      android_placement_(android_placement),
      ios_placement_(ios_placement) {}

// Inside a destructor the call resolves to this class's own on_remove. It is harmless after an
// earlier removal, because the pointer is null by then.
vexa_full_screen_ad::~vexa_full_screen_ad() {
  on_remove();
}

void vexa_full_screen_ad::on_create() {
  // The placement names of the table, whatever the per-platform fields say.
  _adUnitId = vexa_placement(world(), std::string(android_placement_), std::string(ios_placement_),
                             _adUnitId);
  // An object already due for removal never attaches, so it gets no reports and sends no requests.
  if (auto* vexa = world().system<wb::vexa::Network>(); vexa && !object().removal_pending()) {
    network_ = vexa;
    // Load and show reports are separate registrations, so on_remove must undo both.
    network_->attach(static_cast<wb::vexa::LoadListener*>(this));
    network_->attach(static_cast<wb::vexa::ShowListener*>(this));
  }
}

void vexa_full_screen_ad::on_remove() {
  if (network_) {
    network_->detach(static_cast<wb::vexa::LoadListener*>(this));
    network_->detach(static_cast<wb::vexa::ShowListener*>(this));
    network_ = nullptr;
  }
}

void vexa_full_screen_ad::LoadAd() {
  wb::log_line(wb::LogLevel::info, "Loading Ad: " + _adUnitId);
  load_placement();
}

void vexa_full_screen_ad::load_placement() {
  if (network_) {
    network_->load(_adUnitId, this);
  }
}

// Does not check whether an ad has loaded; a failed show is reported through on_show_failure.
void vexa_full_screen_ad::show_placement() {
  if (network_) {
    network_->show(_adUnitId, this);
  }
}

void vexa_full_screen_ad::on_show_failure(std::string_view placement, wb::vexa::ShowError error,
                                          std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Error showing Ad Unit " + std::string(placement) + ": " +
                                          std::string(wb::vexa::to_string(error)) + " - " +
                                          std::string(message));
}

}  // namespace game
