#pragma once
// The Vexa rewarded video: loads its placement, shows it when the ad controller asks, has
// the controller pay the reward of a completed view, and loads again at every show start,
// click and completed view. Failures are logged and otherwise ignored.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/sdk/vexa/network.hpp"

namespace game {

class VexaRewarded : public wb::Component,
                     public wb::vexa::LoadListener,
                     public wb::vexa::ShowListener {
  WB_TYPE(VexaRewarded)
 public:
  ~VexaRewarded() override;

  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOsAdUnitId = "Rewarded_iOS";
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
