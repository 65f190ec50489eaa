/*
 * Keeps one controller per world, has it load the AdMob ads and turns their events into event
 * lists. on_create claims the world's slot or marks the copy a duplicate; on_start then configures
 * the network, starts it and requests the three full-screen ads. Work put off until later holds a
 * ComponentRef, not a bare pointer, because the controller may be gone when it runs. Rewards go
 * through pay_reward, which changes the balance and puts up a notice.
 */
#include "game/ads/GoogleAdMobController.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/sdk/admob/ads.hpp"
#include "engine/sdk/admob/banner_view.hpp"
#include "engine/sdk/admob/network.hpp"
#include "game/state/keys.hpp"
#include "game/state/progress.hpp"

namespace game {

namespace {

// One device of ours that always gets test ads, whatever the units say.
constexpr const char* kTestDeviceId = "3FB9FD2D9EB2D13C05646EF5460EFFF0";
// The keyword every request carries.
constexpr const char* kSampleKeyword = "wildbite-game";

// Serves both position enums, whose values stand in this same order, Top 0 to Custom 7; a change
// to one enum must be made in the other and here.
const std::vector<std::string> kPositionNames = {"Top",     "Bottom",      "Center",     "TopRight",
                                                 "TopLeft", "BottomRight", "BottomLeft", "Custom"};

}  // namespace

const wb::TypeInfo& GoogleAdMobController::static_type() {
  using C = GoogleAdMobController;
  // The described names are strings, so renaming a C++ member does not rename its field. The
  // BannerType labels follow the enum's order, Banner 0 to MediumRectangle 4.
  static const wb::TypeInfo info =
      wb::describe<C>("GoogleAdMobController")
          .field("Test", &C::Test)
          .field("Andriod_App_ID", &C::Andriod_App_ID)
          .field("IOS_App_ID", &C::IOS_App_ID)
          .field("Andriod_Banner_ID", &C::Andriod_Banner_ID)
          .field("IOS_Banner_ID", &C::IOS_Banner_ID)
          .field("Andriod_Intertisial_ID", &C::Andriod_Intertisial_ID)
          .field("IOS_Intertisial_ID", &C::IOS_Intertisial_ID)
          .field("Andriod_Rewarded_ID", &C::Andriod_Rewarded_ID)
          .field("IOS_Rewarded_ID", &C::IOS_Rewarded_ID)
          .field("Andriod_Rewarded_Int_ID", &C::Andriod_Rewarded_Int_ID)
          .field("IOS_Rewarded_Int_ID", &C::IOS_Rewarded_Int_ID)
          .field("Andriod_VexaAD_ID", &C::Andriod_VexaAD_ID)
          .field("IOS_VexaAD_ID", &C::IOS_VexaAD_ID)
          .enum_field("BannerType", &C::BannerType,
                      {"Banner", "SmartBanner", "Leaderboard", "IABBanner", "MediumRectangle"})
          .enum_field("BannerPosition", &C::BannerPosition, kPositionNames)
          .enum_field("BannerPositionRec", &C::BannerPositionRec, kPositionNames)
          .field("OnAdLoadedEvent", &C::OnAdLoadedEvent)
          .field("OnAdFailedToLoadEvent", &C::OnAdFailedToLoadEvent)
          .field("OnAdOpeningEvent", &C::OnAdOpeningEvent)
          .field("OnAdFailedToShowEvent", &C::OnAdFailedToShowEvent)
          .field("OnUserEarnedRewardEvent", &C::OnUserEarnedRewardEvent)
          .field("OnAdClosedEvent", &C::OnAdClosedEvent)
          .field("OnAdLeavingApplicationEvent", &C::OnAdLeavingApplicationEvent)
          .field("rewardValue", &C::rewardValue)
          .field("AdloadingScreen", &C::AdloadingScreen)
          .field("nointernetconnect", &C::nointernetconnect)
          .field("novideoload", &C::novideoload)
          .field("rewardgivenob", &C::rewardgivenob)
          .field("reward_intob", &C::reward_intob)
          .field("ob", &C::ob)
          .field("obnointernet", &C::obnointernet)
          .field("obnovideo", &C::obnovideo)
          .field("obrewardgiven", &C::obrewardgiven)
          .field("obreward_int", &C::obreward_int)
          .field("delay_in_ADs", &C::delay_in_ADs)
          .reading("bannerView", &C::handle_text<&C::bannerView>)
          .reading("bannerViewRec", &C::handle_text<&C::bannerViewRec>)
          .reading("interstitialAd", &C::handle_text<&C::interstitialAd>)
          .reading("rewardedAd", &C::handle_text<&C::rewardedAd>)
          .reading("rewardedInterstitialAd", &C::handle_text<&C::rewardedInterstitialAd>)
          .op("RequestAndLoadInterstitialAd", &C::RequestAndLoadInterstitialAd)
          .op("RequestAndLoadRewardedAd", &C::RequestAndLoadRewardedAd)
          .op("RequestAndLoadRewardedInterstitialAd", &C::RequestAndLoadRewardedInterstitialAd)
          .op("DestroyInterstitialAd", &C::DestroyInterstitialAd)
          .op("GivenRewardVexa", &C::GivenRewardVexa)
          .op("OnRewardVideoCompleted", &C::OnRewardVideoCompleted)
          .op("ShowInterstitialAd_GoogleAdPriority", &C::ShowInterstitialAd_GoogleAdPriority)
          .op("ShowInterstitialAd_VexaAdPriority", &C::ShowInterstitialAd_VexaAdPriority)
          .op("ShowRewardedAd_GoogleAdPriority", &C::ShowRewardedAd_GoogleAdPriority)
          .op("ShowRewardedAd_VexaAdPriority", &C::ShowRewardedAd_VexaAdPriority)
          .op("ShowRewardedInterstitialAd", &C::ShowRewardedInterstitialAd)
          .op("showIntertisial_AD_Google_for_ram", &C::showIntertisial_AD_Google_for_ram)
          .op("RequestBannerAd", &C::RequestBannerAd)
          .op("RequestBannerAdRectangle", &C::RequestBannerAdRectangle)
          .op("ShowBanner", &C::ShowBanner)
          .op("HideBannerAd", &C::HideBannerAd)
          .op("DestroyBannerAd", &C::DestroyBannerAd)
          .op("ShowRecBanner", &C::ShowRecBanner)
          .op("HideRecBannerAd", &C::HideRecBannerAd)
          .op("DestroyRecBannerAd", &C::DestroyRecBannerAd)
          .build();
  return info;
}

GoogleAdMobController* GoogleAdMobController::Instance(wb::World& world) {
  // A reference into the world's common data, so the assignment below updates the slot for later
  // calls.
  wb::ComponentRef<GoogleAdMobController>& _instance = stored(world);
  if (GoogleAdMobController* controller = _instance.get()) {
    return controller;
  }
  for (wb::Component* c : world.find_all<GoogleAdMobController>()) {
    auto* found = static_cast<GoogleAdMobController*>(c);
    // A copy on its way out must not take the slot, since it would soon vanish with its object.
    if (found->duplicate_ || found->object().removal_pending()) {
      continue;
    }
    _instance = found;
    world.keep_across_loads(found->object());
    return found;
  }
  return nullptr;
}

void GoogleAdMobController::on_create() {
  wb::ComponentRef<GoogleAdMobController>& _instance = stored(world());
  // Finding itself in the slot is normal, as Instance may have stored this controller already;
  // only a different live one makes this a duplicate.
  if (GoogleAdMobController* controller = _instance.get(); controller && controller != this) {
    duplicate_ = true;
    world().remove(object());
    return;
  }
  _instance = this;
  world().keep_across_loads(object());
}

// Looks the network up through the world, so it is for the game thread; the initialisation
// handler, on the network's thread, uses network_ instead.
wb::admob::Network* GoogleAdMobController::network() const {
  return world().system<wb::admob::Network>();
}

void GoogleAdMobController::on_start() {
  if (duplicate_) {
    return;
  }
  network_ = network();
  if (!network_) {
    return;  // a world without the AdMob network shows no AdMob ads
  }
  network_->set_pause_app_on_background(true);
  wb::admob::RequestConfiguration configuration;
  configuration.child_directed_treatment = wb::admob::kChildDirectedUnspecified;
  configuration.test_device_ids = {std::string(wb::admob::kSimulatorDevice), kTestDeviceId};
  network_->set_request_configuration(configuration);
  network_->initialize(
      [this](const wb::admob::InitStatus& status) { HandleInitCompleteAction(status); });
  // These loads do not wait for initialisation to report, while start_banners does.
  RequestAndLoadInterstitialAd();
  RequestAndLoadRewardedAd();
  RequestAndLoadRewardedInterstitialAd();
}

void GoogleAdMobController::HandleInitCompleteAction(const wb::admob::InitStatus& status) {
  // On the network's thread: only `network_` (set before initialisation began) and a
  // handle to this controller are touched here.
  (void)status;
  wb::ComponentRef<GoogleAdMobController> self(this);
  // The handle is read only after the hop to the main thread, so a controller removed in the
  // meantime starts no banners.
  network_->run_on_main_thread([self] {
    if (GoogleAdMobController* controller = self.get()) {
      controller->start_banners();
    }
  });
}

// The handle is looked up when the action runs, not when it is made, so the action does nothing
// once the controller has gone. It can run more than once, as work is called and not used up.
std::function<void()> GoogleAdMobController::guarded(
    std::function<void(GoogleAdMobController&)> work) {
  wb::ComponentRef<GoogleAdMobController> self(this);
  return [self, work = std::move(work)] {
    if (GoogleAdMobController* controller = self.get()) {
      work(*controller);
    }
  };
}

std::function<void()> GoogleAdMobController::on_game_thread(
    std::function<void(GoogleAdMobController&)> work) {
  // The queue is fetched now, on the game thread, so the handler need not reach the world through
  // a controller that may be gone. A handler called twice queues its work twice.
  wb::MainThreadQueue* queue = &world().main_thread_queue();
  return [queue, action = guarded(std::move(work))] { queue->post(action); };
}

wb::admob::AdRequest GoogleAdMobController::CreateAdRequest() const {
  return wb::admob::AdRequestBuilder()
      .add_keyword(kSampleKeyword)
      .add_extra("color_bg", "9B30FF")
      .build();
}

// Picks the id by platform, then by Test. For a rewarded ad on Android, Test gives the Android
// test unit, and without it Andriod_Rewarded_ID is used. On a platform that is neither Android nor
// iOS, or without platform services, the id stays empty whatever Test says.
std::string GoogleAdMobController::ad_unit_id(wb::admob::AdKind kind) const {
  using wb::admob::AdKind;
  auto* services = world().system<wb::PlatformServices>();
  const wb::RunningPlatform platform = services ? services->platform() : wb::RunningPlatform::other;
  auto configured = [&](bool android) -> const std::string& {
    switch (kind) {
      case AdKind::interstitial:
        return android ? Andriod_Intertisial_ID : IOS_Intertisial_ID;
      case AdKind::rewarded:
        return android ? Andriod_Rewarded_ID : IOS_Rewarded_ID;
      case AdKind::rewarded_interstitial:
        return android ? Andriod_Rewarded_Int_ID : IOS_Rewarded_Int_ID;
      case AdKind::banner:
        break;
    }
    return android ? Andriod_Banner_ID : IOS_Banner_ID;
  };
  std::string id;
  if (platform == wb::RunningPlatform::android) {
    id = Test ? std::string(wb::admob::test_unit(wb::admob::UnitPlatform::android, kind))
              : configured(true);
  }
  if (platform == wb::RunningPlatform::ios) {
    id = Test ? std::string(wb::admob::test_unit(wb::admob::UnitPlatform::ios, kind))
              : configured(false);
  }
  return id;
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
  wb::admob::Network* net = network();
  if (!net) {
    return;
  }
  std::string id = ad_unit_id(wb::admob::AdKind::interstitial);
  if (interstitialAd) {
    interstitialAd->destroy();
  }
  interstitialAd = std::make_shared<wb::admob::InterstitialAd>(*net, id);
  // The handlers go on before load, so an event that comes quickly from the network's thread is
  // not missed.
  subscribe_load_events(*interstitialAd);
  interstitialAd->load(CreateAdRequest());
}

void GoogleAdMobController::subscribe_load_events(wb::admob::LoadableAd& ad) {
  ad.on_loaded(on_game_thread([](auto& c) { c.OnAdLoadedEvent.raise(); }));
  // The network passes an error but the event list takes none, so the queued handler is wrapped in
  // one that drops the argument.
  auto failed = on_game_thread([](auto& c) { c.OnAdFailedToLoadEvent.raise(); });
  ad.on_failed_to_load([failed](const wb::admob::AdError&) { failed(); });
  ad.on_opening(on_game_thread([](auto& c) { c.OnAdOpeningEvent.raise(); }));
  ad.on_closed(on_game_thread([](auto& c) { c.OnAdClosedEvent.raise(); }));
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
  wb::admob::Network* net = network();
  if (!net) {
    return;
  }
  std::string id = ad_unit_id(wb::admob::AdKind::rewarded);
  rewardedAd = std::make_shared<wb::admob::RewardedAd>(*net, id);
  subscribe_load_events(*rewardedAd);
  rewardedAd->on_failed_to_show(on_game_thread([](auto& c) { c.OnAdFailedToShowEvent.raise(); }));
  // This only raises the event list: the Reward is not read and no coins are paid here. Coins come
  // through pay_reward, which OnRewardVideoCompleted calls.
  auto earned = on_game_thread([](auto& c) { c.OnUserEarnedRewardEvent.raise(); });
  rewardedAd->on_user_earned_reward([earned](const wb::admob::Reward&) { earned(); });
  rewardedAd->load(CreateAdRequest());
}

// The ad object arrives through the load callback instead of being made here, so the field is
// filled only on success. The queue and the handle are captured up front because the callback must
// not touch the world or the controller on the network's thread.
void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
  wb::admob::Network* net = network();
  if (!net) {
    return;
  }
  std::string id = ad_unit_id(wb::admob::AdKind::rewarded_interstitial);
  wb::MainThreadQueue* queue = &world().main_thread_queue();
  wb::ComponentRef<GoogleAdMobController> self(this);
  wb::admob::RewardedInterstitialAd::load(
      *net, id, CreateAdRequest(),
      [queue, self](std::shared_ptr<wb::admob::RewardedInterstitialAd> ad,
                    const wb::admob::AdError* error) {
        if (error || !ad) {
          return;  // no retry, and the field keeps what it held
        }
        // Storing the ad and subscribing to it are game-thread work.
        queue->post([self, ad] {
          GoogleAdMobController* c = self.get();
          if (!c) {
            return;
          }
          c->rewardedInterstitialAd = ad;
          // Presenting the ad already asks for the next one. The work goes through the game queue
          // and then run_on_main_thread, and the controller is looked up again at both stages.
          ad->on_presented(c->on_game_thread([](GoogleAdMobController& g) {
            g.network()->run_on_main_thread(g.guarded(
                [](GoogleAdMobController& h) { h.RequestAndLoadRewardedInterstitialAd(); }));
          }));
          // Shared by dismissal and failure to present: a new load is asked for and the controller
          // lets go of the ad in the field.
          auto reload_then_clear = [](GoogleAdMobController& g) {
            g.network()->run_on_main_thread(g.guarded(
                [](GoogleAdMobController& h) { h.RequestAndLoadRewardedInterstitialAd(); }));
            g.rewardedInterstitialAd = nullptr;
          };
          ad->on_dismissed(c->on_game_thread(reload_then_clear));
          ad->on_failed_to_present(c->on_game_thread(reload_then_clear));
        });
      });
}

void GoogleAdMobController::DestroyInterstitialAd() {
  if (interstitialAd) {
    interstitialAd->destroy();
  }
}

// Keeps at most one live overlay per handle: while the object exists another call does nothing,
// and once it is gone a new one can be spawned. An unset template puts up nothing, and a failed
// spawn leaves the handle as it was.
void GoogleAdMobController::put_up(const std::shared_ptr<const wb::Template>& from,
                                   wb::ObjectRef& live) {
  if (live.get() || !from) {
    return;
  }
  if (wb::Object* made = world().spawn(*from, wb::Vec3(0.0f), wb::Quat(1.0f, 0.0f, 0.0f, 0.0f))) {
    live = made;
  }
}

// The coins are added whether or not a notice can be put up. Two rewards close together add 100
// coins but show one notice if the first is still there.
void GoogleAdMobController::pay_reward(std::int32_t coins) {
  change_balance(world(), keys::coins, coins);
  put_up(rewardgivenob, obrewardgiven);
}

void GoogleAdMobController::GivenRewardVexa() {
  pay_reward(50);
}

void GoogleAdMobController::OnRewardVideoCompleted(std::int32_t rewardgiven) {
  (void)rewardgiven;
  pay_reward(50);
}

// A world without platform services counts as online. With them, only not_reachable counts as
// offline, whatever the kind of connection.
bool GoogleAdMobController::internet_reachable() const {
  auto* services = world().system<wb::PlatformServices>();
  return !services || services->reachability() != wb::Reachability::not_reachable;
}

}  // namespace game
