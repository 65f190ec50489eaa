#pragma once
// The Vexa interstitial: loads its placement, shows it when the ad controller asks, and
// loads it again after every completed show. Failures are logged and otherwise ignored.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/sdk/vexa/network.hpp"

namespace game {

class VexaIntertisial : public wb::Component,
                        public wb::vexa::LoadListener,
                        public wb::vexa::ShowListener {
  WB_TYPE(VexaIntertisial)
 public:
  ~VexaIntertisial() override;

  std::string _androidAdUnitId = "Interstitial_Android";
  std::string _iOsAdUnitId = "Interstitial_iOS";
  // The placement in use, chosen by the running platform on creation.
  std::string _adUnitId;

  void on_create() override;
  void on_remove() override;

  void LoadAd();
  void ShowAd();

  void on_ad_loaded(std::string_view placement) override;
  void on_ad_failed_to_load(std::string_view placement, wb::vexa::LoadError error,
                            std::string_view message) override;
  void on_show_failure(std::string_view placement, wb::vexa::ShowError error,
                       std::string_view message) override;
  void on_show_start(std::string_view placement) override;
  void on_show_click(std::string_view placement) override;
  void on_show_complete(std::string_view placement, wb::vexa::CompletionState state) override;

 private:
  wb::vexa::Network* network_ = nullptr;  // while attached
};

}  // namespace game
