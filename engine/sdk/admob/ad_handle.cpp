/*
 * Keeps an ad's state in a shared object guarded by its own mutex, and reads or changes it under
 * that lock. Loads are passed to the network, whose result comes back through the handlers stored
 * in that state. Dropping the handlers also marks the ad destroyed.
 */
#include "engine/sdk/admob/ad_handle.hpp"

#include <utility>

namespace wb::admob::detail {

AdHandle::AdHandle(Network& network, AdKind kind, std::string unit_id)
    : network_(network), state_(std::make_shared<AdState>()) {
  state_->kind = kind;
  state_->unit_id = std::move(unit_id);
}

// Both flags are tested, so a destroyed ad never counts as loaded.
bool AdHandle::is_loaded() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded && !state_->destroyed;
}

bool AdHandle::is_destroyed() const {
  std::lock_guard lock(state_->mutex);
  return state_->destroyed;
}

std::string AdHandle::describe() const {
  std::lock_guard lock(state_->mutex);
  // An empty unit id is written as "-" to keep the word's place in the line, and destroyed wins
  // over loaded.
  std::string line = std::string(word_of(state_->kind)) + " " +
                     (state_->unit_id.empty() ? std::string("-") : state_->unit_id) + " " +
                     (state_->destroyed ? "destroyed"
                      : state_->loaded  ? "loaded"
                                        : "unloaded");
  if (state_->kind == AdKind::banner) {
    line += " " + describe_banner(*state_);
  }
  return line;
}

void AdHandle::load_to_handlers(const AdRequest& request) {
  // The callback holds its own share of the state rather than the handle, so a report may arrive
  // after the handle is gone.
  network_.load(state_, request, [state = state_](const AdError* error) {
    if (error) {
      Network::notify(*state, &AdState::on_failed_to_load, *error);
    } else {
      Network::notify(*state, &AdState::on_loaded);
    }
  });
}

bool AdHandle::drop_handlers() {
  // The handlers go outside the lock: what they captured may take time to release.
  AdState dropped;
  // Declared after `dropped`, so it is destroyed first: the mutex is free again before the old
  // handlers are released.
  std::lock_guard lock(state_->mutex);
  const bool was_destroyed = state_->destroyed;
  state_->destroyed = true;
  state_->loaded = false;
  state_->on_loaded.swap(dropped.on_loaded);
  state_->on_failed_to_load.swap(dropped.on_failed_to_load);
  state_->on_opening.swap(dropped.on_opening);
  state_->on_failed_to_show.swap(dropped.on_failed_to_show);
  state_->on_closed.swap(dropped.on_closed);
  state_->on_earned_reward.swap(dropped.on_earned_reward);
  // True only for the call that destroyed the ad; a repeat returns false.
  return !was_destroyed;
}

}  // namespace wb::admob::detail
