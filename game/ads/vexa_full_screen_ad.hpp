#pragma once
// What the two full-screen Vexa adapters share: the per-platform placement fields, the
// choice of placement on creation, the listening to the network while attached, loading
// and showing, and the report of a failed show. What each does with the other reports is
// its own (VexaIntertisial, VexaRewarded).

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"
#include "engine/sdk/vexa/network.hpp"

namespace game {

class vexa_full_screen_ad : public wb::Component,
                            public wb::vexa::LoadListener,
                            public wb::vexa::ShowListener {
 public:
  ~vexa_full_screen_ad() override;

  std::string _androidAdUnitId;
  std::string _iOsAdUnitId;
  // The placement in use, chosen by the running platform on creation.
  std::string _adUnitId;

  void on_create() override;
  void on_remove() override;

  // Logs the load and asks the network for the placement.
  void LoadAd();

  void on_show_failure(std::string_view placement, wb::vexa::ShowError error,
                       std::string_view message) override;
  // Reports an adapter may ignore.
  void on_ad_loaded(std::string_view placement) override { (void)placement; }
  void on_show_start(std::string_view placement) override { (void)placement; }
  void on_show_click(std::string_view placement) override { (void)placement; }

 protected:
  // The placement names of the network's table for this kind of ad.
  vexa_full_screen_ad(std::string_view android_placement, std::string_view ios_placement);

  // The adapter's type with the fields both kinds keep, in their order.
  template <typename T>
  static wb::TypeBuilder<T> describe_adapter(std::string name) {
    wb::TypeBuilder<T> builder = wb::describe<T>(std::move(name));
    builder.field("_androidAdUnitId", static_cast<std::string T::*>(&T::_androidAdUnitId))
        .field("_iOsAdUnitId", static_cast<std::string T::*>(&T::_iOsAdUnitId))
        .field("_adUnitId", static_cast<std::string T::*>(&T::_adUnitId));
    return builder;
  }

  // Asks the network for the placement again, without a log line.
  void load_placement();
  void show_placement();
  wb::vexa::Network* network() const { return network_; }

 private:
  std::string_view android_placement_;
  std::string_view ios_placement_;
  wb::vexa::Network* network_ = nullptr;  // while attached
};

}  // namespace game
