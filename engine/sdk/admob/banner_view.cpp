#include "engine/sdk/admob/banner_view.hpp"

namespace wb::admob {

BannerView::BannerView(Network& network, std::string unit_id, AdSize size, AdPosition position)
    : network_(network), state_(std::make_shared<detail::AdState>()) {
  state_->kind = AdKind::banner;
  state_->unit_id = std::move(unit_id);
  state_->size = size;
  state_->position = position;
  network_.add_banner(state_);
}

BannerView::~BannerView() {
  network_.remove_banner(*state_);
}

void BannerView::load(const AdRequest& request) {
  std::shared_ptr<detail::AdState> state = state_;
  network_.load(state_, request, [state](const AdError* error) {
    if (error) {
      Network::notify(*state, &detail::AdState::on_failed_to_load, *error);
    } else {
      Network::notify(*state, &detail::AdState::on_loaded);
    }
  });
}

void BannerView::set_shown(bool shown) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->destroyed) {
      return;
    }
    state_->shown = shown;
  }
  network_.update_banner(*state_);
}

void BannerView::show() {
  set_shown(true);
}

void BannerView::hide() {
  set_shown(false);
}

void BannerView::destroy() {
  detail::AdState dropped;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->destroyed) {
      return;
    }
    state_->destroyed = true;
    state_->loaded = false;
    state_->on_loaded.swap(dropped.on_loaded);
    state_->on_failed_to_load.swap(dropped.on_failed_to_load);
    state_->on_opening.swap(dropped.on_opening);
    state_->on_closed.swap(dropped.on_closed);
  }
  network_.remove_banner(*state_);
}

bool BannerView::is_loaded() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded;
}

bool BannerView::is_visible() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded && state_->shown && !state_->destroyed;
}

bool BannerView::is_destroyed() const {
  std::lock_guard lock(state_->mutex);
  return state_->destroyed;
}

}  // namespace wb::admob
