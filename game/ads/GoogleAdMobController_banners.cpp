// The standard and the rectangle banner: requested once initialisation has completed, the
// rectangle one hidden until an ad trigger shows it after the controller's wait.
#include "engine/core/world.hpp"
#include "engine/sdk/admob/banner_view.hpp"
#include "engine/sdk/admob/network.hpp"
#include "game/ads/GoogleAdMobController.hpp"

namespace game {

// Maps the type chosen in the controller's settings to the network's own size object;
// RequestBannerAd uses it, while the rectangle banner has a fixed size.
wb::admob::AdSize GoogleAdMobController::banner_size(BannerAdType type) {
  switch (type) {
    case BannerAdType::Banner:
      return wb::admob::AdSize::banner();
    case BannerAdType::SmartBanner:
      return wb::admob::AdSize::smart_banner();
    case BannerAdType::Leaderboard:
      return wb::admob::AdSize::leaderboard();
    case BannerAdType::IABBanner:
      return wb::admob::AdSize::iab_banner();
    case BannerAdType::MediumRectangle:
      return wb::admob::AdSize::medium_rectangle();
  }
  // Reached only by a value that matches no enumerator, such as an out-of-range number cast to the
  // enum; it then counts as a standard banner.
  return wb::admob::AdSize::banner();
}

namespace {

// By name, never by number: the network orders its positions differently.
template <typename Position>
std::optional<wb::admob::AdPosition> position_by_name(Position position) {
  using wb::admob::AdPosition;
  // One template serves both position enums, so each must declare every enumerator named here or
  // its instantiation fails to compile.
  switch (position) {
    case Position::Top:
      return AdPosition::top;
    case Position::Bottom:
      return AdPosition::bottom;
    case Position::Center:
      return AdPosition::center;
    case Position::TopRight:
      return AdPosition::top_right;
    case Position::TopLeft:
      return AdPosition::top_left;
    case Position::BottomRight:
      return AdPosition::bottom_right;
    case Position::BottomLeft:
      return AdPosition::bottom_left;
    // Custom has no counterpart among the network's named positions. The empty result makes both
    // request methods return before they build a view.
    case Position::Custom:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<wb::admob::AdPosition> GoogleAdMobController::banner_position(
    BannerAdPosition position) {
  return position_by_name(position);
}

std::optional<wb::admob::AdPosition> GoogleAdMobController::banner_position(
    BannerAdPositionRec position) {
  return position_by_name(position);
}

// Builds a fresh view on every call instead of reusing the old one, since size, position and unit
// id are given at construction. Without a network nothing changes, not even an existing view.
void GoogleAdMobController::RequestBannerAd() {
  wb::admob::Network* net = network();
  if (!net) {
    return;
  }
  std::string id = ad_unit_id(wb::admob::AdKind::banner);
  if (bannerView) {
    bannerView->destroy();
  }
  std::optional<wb::admob::AdPosition> position = banner_position(BannerPosition);
  if (!position) {
    return;
  }
  bannerView =
      std::make_shared<wb::admob::BannerView>(*net, id, banner_size(BannerType), *position);
  // Subscribing comes before load, so that no event of this request can arrive unheard.
  subscribe_load_events(*bannerView);
  bannerView->load(CreateAdRequest());
}

void GoogleAdMobController::RequestBannerAdRectangle() {
  wb::admob::Network* net = network();
  if (!net) {
    return;
  }
  std::string id = ad_unit_id(wb::admob::AdKind::banner);
  if (bannerViewRec) {
    bannerViewRec->destroy();
  }
  std::optional<wb::admob::AdPosition> position = banner_position(BannerPositionRec);
  if (!position) {
    return;
  }
  // The size is always the medium rectangle, whatever BannerType says; the unit id is of the same
  // banner kind as the standard banner's.
  bannerViewRec = std::make_shared<wb::admob::BannerView>(
      *net, id, wb::admob::AdSize::medium_rectangle(), *position);
  subscribe_load_events(*bannerViewRec);
  bannerViewRec->load(CreateAdRequest());
}

void GoogleAdMobController::start_banners() {
  RequestBannerAd();
  RequestBannerAdRectangle();
  // The pointer is still null if the request returned early, for example without a network or with
  // a Custom position.
  if (bannerViewRec) {
    bannerViewRec->hide();
  }
}

void GoogleAdMobController::ShowBanner() {
  if (bannerView) {
    bannerView->show();
  }
}

void GoogleAdMobController::HideBannerAd() {
  if (bannerView) {
    bannerView->hide();
  }
}

void GoogleAdMobController::DestroyBannerAd() {
  if (bannerView) {
    bannerView->destroy();
  }
}

// Starts the wait only if a view exists; rec_banner_delay does the actual showing.
void GoogleAdMobController::ShowRecBanner() {
  if (bannerViewRec) {
    start_routine(rec_banner_delay(), "rec_banner_delay");
  }
}

void GoogleAdMobController::HideRecBannerAd() {
  if (bannerViewRec) {
    bannerViewRec->hide();
  }
}

void GoogleAdMobController::DestroyRecBannerAd() {
  if (bannerViewRec) {
    bannerViewRec->destroy();
  }
}

wb::Routine GoogleAdMobController::rec_banner_delay() {
  co_await wb::wait_seconds(delay_in_ADs);
  // Tested again because other code runs while the routine is suspended, so the check made before
  // the wait no longer counts.
  if (bannerViewRec) {
    bannerViewRec->show();
  }
}

}  // namespace game
