#pragma once
// Initialises the Vexa network when it is created, with the game id and test mode that the
// ad controller on the same scene object gives, and loads the rewarded and interstitial
// placements once initialisation completes. Reports arrive on the game thread.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/sdk/vexa/network.hpp"

namespace game {

// The game's own Vexa game id: used in test mode and in the engine's editor on Windows.
inline constexpr std::string_view kVexaGameId = "5318462";

class VexaADSInitilization : public wb::Component, public wb::vexa::InitializationListener {
  WB_TYPE(VexaADSInitilization)
 public:
  ~VexaADSInitilization() override;

  std::string _gameId;

  void on_create() override;
  void on_remove() override;

  void InitializeAds();

  void on_initialization_complete() override;
  void on_initialization_failed(wb::vexa::InitializationError error,
                                std::string_view message) override;

 private:
  wb::vexa::Network* network_ = nullptr;  // while attached
};

}  // namespace game
