#pragma once
// A banner view of the AdMob network: an area of a fixed size at a named position of the
// screen that shows a test banner once it has loaded.
//
// Main thread; the handlers run on the network's report thread (network.hpp). A banner
// that has loaded is on screen until it is hidden. Show, hide and destroy of a destroyed
// banner do nothing.

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/admob/ad_handle.hpp"
#include "engine/sdk/admob/network.hpp"

namespace wb::admob {

class BannerView : public LoadableAd {
 public:
  BannerView(Network& network, std::string unit_id, AdSize size, AdPosition position);
  // Takes the banner off the screen.
  ~BannerView();

  AdSize size() const { return state_->size; }
  AdPosition position() const { return state_->position; }

  void show();
  void hide();
  void destroy();

  // Loaded, not hidden and not destroyed: on screen.
  bool is_visible() const;

 private:
  void set_shown(bool shown);
};

}  // namespace wb::admob
