/*
 * Keeps a banner's shared state and its area on the ad surface in step, from registration in the
 * constructor to removal.
 */
#include "engine/sdk/admob/banner_view.hpp"

namespace wb::admob {

BannerView::BannerView(Network& network, std::string unit_id, AdSize size, AdPosition position)
    : LoadableAd(network, AdKind::banner, std::move(unit_id)) {
  // Set before add_banner, which reads both to lay out the area.
  state_->size = size;
  state_->position = position;
  network_.add_banner(state_);
}

BannerView::~BannerView() {
  network_.remove_banner(*state_);
}

void BannerView::set_shown(bool shown) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->destroyed) {
      return;
    }
    state_->shown = shown;
  }
  // Runs after the lock is released, because update_banner takes the same non-recursive mutex.
  network_.update_banner(*state_);
}

void BannerView::show() {
  set_shown(true);
}

void BannerView::hide() {
  set_shown(false);
}

void BannerView::destroy() {
  if (drop_handlers()) {
    network_.remove_banner(*state_);
  }
}

bool BannerView::is_visible() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded && state_->shown && !state_->destroyed;
}

}  // namespace wb::admob
