#pragma once
// The ad controller: the one behaviour that keeps the AdMob network's interstitial,
// rewarded and rewarded-interstitial ads loaded, shows full-screen ads in a chosen network
// order after a fixed wait, keeps the standard and the rectangle banner, puts up its
// overlays and pays the coins of rewarded videos.
//
// It sits on a scene object that survives every scene load; a copy that a later scene
// carries removes itself when it is created. The Vexa adapters sit on the same object.
//
// Threads: the AdMob network reports from a thread of its own. Every handler the
// controller gives it only hands its work to the main-thread queue, so event lists,
// rewards and field changes all happen on the game thread, in the order the network
// reported them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/admob/requests.hpp"

namespace wb::admob {
class Network;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class BannerView;
class LoadableAd;
}  // namespace wb::admob

namespace game {

class GoogleAdMobController : public wb::Component {
  WB_TYPE(GoogleAdMobController)
 public:
  enum class BannerAdType : std::int32_t {
    Banner,
    SmartBanner,
    Leaderboard,
    IABBanner,
    MediumRectangle
  };
  enum class BannerAdPosition : std::int32_t {
    Top,
    Bottom,
    Center,
    TopRight,
    TopLeft,
    BottomRight,
    BottomLeft,
    Custom
  };
  enum class BannerAdPositionRec : std::int32_t {
    Top,
    Bottom,
    Center,
    TopRight,
    TopLeft,
    BottomRight,
    BottomLeft,
    Custom
  };

  // --- configuration -----------------------------------------------------------------
  // Use the published test units; also the Vexa network's test mode.
  bool Test = true;
  std::string Andriod_App_ID, IOS_App_ID;
  std::string Andriod_Banner_ID, IOS_Banner_ID;
  std::string Andriod_Intertisial_ID, IOS_Intertisial_ID;
  std::string Andriod_Rewarded_ID, IOS_Rewarded_ID;
  std::string Andriod_Rewarded_Int_ID, IOS_Rewarded_Int_ID;
  std::string Andriod_VexaAD_ID, IOS_VexaAD_ID;
  BannerAdType BannerType = BannerAdType::Banner;
  BannerAdPosition BannerPosition = BannerAdPosition::Top;
  BannerAdPositionRec BannerPositionRec = BannerAdPositionRec::Top;
  std::int32_t rewardValue = 0;
  // Seconds of scaled time between a show request and the show.
  float delay_in_ADs = 2.0f;

  // --- the network's objects, owned until replaced ----------------------------------
  std::shared_ptr<wb::admob::BannerView> bannerView;
  std::shared_ptr<wb::admob::BannerView> bannerViewRec;
  std::shared_ptr<wb::admob::InterstitialAd> interstitialAd;
  std::shared_ptr<wb::admob::RewardedAd> rewardedAd;
  std::shared_ptr<wb::admob::RewardedInterstitialAd> rewardedInterstitialAd;
  // A handle as the runner reads it (`get` of the field): "none", or the ad's kind, unit id,
  // loaded state and, for a banner, its size, position and shown or hidden
  // (wb::admob::detail::AdHandle::describe).
  template <auto Handle>
  std::string handle_text() const {
    const auto& handle = this->*Handle;
    return handle ? handle->describe() : std::string("none");
  }

  // --- event lists raised on AdMob events (on the game thread) -----------------------
  wb::EventList OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
      OnUserEarnedRewardEvent, OnAdClosedEvent, OnAdLeavingApplicationEvent;

  // --- overlays: templates, and the live object made from each -----------------------
  std::shared_ptr<const wb::Template> AdloadingScreen, nointernetconnect, novideoload,
      rewardgivenob, reward_intob;
  wb::ObjectRef ob, obnointernet, obnovideo, obrewardgiven, obreward_int;

  // The controller in use: the stored one while it exists, else the first found in the
  // loaded scenes (then stored and kept across loads). nullptr when there is none.
  static GoogleAdMobController* Instance(wb::World& world);

  // --- hooks -------------------------------------------------------------------------
  void on_create() override;
  void on_start() override;

  // --- loads -------------------------------------------------------------------------
  void RequestAndLoadInterstitialAd();
  void RequestAndLoadRewardedAd();
  void RequestAndLoadRewardedInterstitialAd();
  void DestroyInterstitialAd();

  // --- rewards -----------------------------------------------------------------------
  // +50 coins and the reward notice (a completed Vexa rewarded video).
  void GivenRewardVexa();
  // +50 coins and the reward notice; the argument is ignored (bound to an event list).
  void OnRewardVideoCompleted(std::int32_t rewardgiven);

  // --- showing full-screen ads by network order --------------------------------------
  void ShowInterstitialAd_GoogleAdPriority();
  void ShowInterstitialAd_VexaAdPriority();
  void ShowRewardedAd_GoogleAdPriority();
  void ShowRewardedAd_VexaAdPriority();
  void ShowRewardedInterstitialAd();
  // Below 2000 MB of system memory an interstitial, else a rewarded interstitial.
  void showIntertisial_AD_Google_for_ram();

  // --- banners -----------------------------------------------------------------------
  void RequestBannerAd();
  void RequestBannerAdRectangle();
  void ShowBanner();
  void HideBannerAd();
  void DestroyBannerAd();
  void ShowRecBanner();
  void HideRecBannerAd();
  void DestroyRecBannerAd();

  // The ad-unit id of a request of this kind on the running platform.
  std::string ad_unit_id(wb::admob::AdKind kind) const;
  // The network size and position of the banners; nullopt position for Custom.
  static wb::admob::AdSize banner_size(BannerAdType type);
  static std::optional<wb::admob::AdPosition> banner_position(BannerAdPosition position);
  static std::optional<wb::admob::AdPosition> banner_position(BannerAdPositionRec position);

  // Set on a copy that removed itself on creation: it does nothing else.
  bool duplicate() const { return duplicate_; }

 private:
  // The stored controller, one per world; it reads as none once that controller goes.
  struct ClassWide {
    wb::ComponentRef<GoogleAdMobController> _instance;
  };
  static wb::ComponentRef<GoogleAdMobController>& stored(wb::World& world) {
    return world.common<ClassWide>()._instance;
  }

  void HandleInitCompleteAction(const wb::admob::InitStatus& status);
  wb::admob::AdRequest CreateAdRequest() const;
  wb::admob::Network* network() const;
  bool internet_reachable() const;
  // Makes the overlay from the template unless the live one still exists.
  void put_up(const std::shared_ptr<const wb::Template>& from, wb::ObjectRef& live);
  // With the internet reachable, puts up `overlay` and starts the routine that shows the
  // ad; without, does nothing more than show the no-internet notice if `notice_offline`.
  void start_show(const std::shared_ptr<const wb::Template>& overlay, wb::ObjectRef& live,
                  wb::Routine (GoogleAdMobController::*routine)(), std::string_view name,
                  bool notice_offline);
  void pay_reward(std::int32_t coins);
  // A handler for the AdMob network: on its thread it only queues `work` for the game
  // thread, where `work` runs on this controller while it exists.
  std::function<void()> on_game_thread(std::function<void(GoogleAdMobController&)> work);
  // A main-thread action that runs `work` on this controller while it exists.
  std::function<void()> guarded(std::function<void(GoogleAdMobController&)> work);
  // The banner start-up, on the game thread once initialisation has completed.
  void start_banners();
  // The loaded, failed-to-load, opening and closed events of an interstitial, a rewarded
  // ad or a banner, raised on the game thread.
  void subscribe_load_events(wb::admob::LoadableAd& ad);

  wb::Routine Int_admobepriority();
  wb::Routine Int_vexapriority();
  wb::Routine reward_admobpriority();
  wb::Routine reward_vexapriority();
  wb::Routine rewarded_Int();
  wb::Routine rec_banner_delay();
  bool show_admob_interstitial();
  bool show_admob_rewarded();
  bool show_vexa_interstitial();
  bool show_vexa_rewarded();

  bool duplicate_ = false;
  wb::admob::Network* network_ = nullptr;  // set at start-up, read by the init handler
};

}  // namespace game
