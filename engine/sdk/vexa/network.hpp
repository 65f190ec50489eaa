#pragma once
// The simulated Vexa ad network: initialisation, load and show of placements with
// listeners, and one banner.
//
// Install one per world: world.add_system(std::make_unique<wb::vexa::Network>(world)).
// Everything runs on the main thread: the network reports to its listeners from its
// per-frame step, after the latency of its settings (real frame time).
//
// What it serves: with a game id of 7 decimal digits initialisation completes; the known
// placements ("Interstitial_Android", "Interstitial_iOS", "Rewarded_Android",
// "Rewarded_iOS", "Banner_Android", "Banner_iOS") fill at the settings' fill rate once
// initialised; an empty or unknown placement fails with invalid_argument. A show of a
// placement that has not loaded fails with not_ready. A shown ad appears on the world's
// AdSurface; an interstitial closed or a rewarded ad watched completes, a rewarded ad left
// early is skipped.
//
// Listeners: attach() a listener before handing it to the network and detach() it before
// it goes; reports to a detached listener are dropped.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/sdk/simulated_ad_network.hpp"

namespace wb::vexa {

enum class InitializationError { internal_error, invalid_argument, ad_blocker_detected };
enum class LoadError { initialize_failed, internal_error, invalid_argument, no_fill, timeout };
enum class ShowError {
  not_initialized,
  not_ready,
  video_player_error,
  invalid_argument,
  no_connection,
  already_showing,
  internal_error,
};
enum class CompletionState { skipped, completed, unknown };
enum class BannerPosition {
  top_left,
  top_center,
  top_right,
  bottom_left,
  bottom_center,
  bottom_right,
  center,
};

// The names the network gives its values: "INTERNAL_ERROR", "NO_FILL", "COMPLETED", ...
std::string_view to_string(InitializationError error);
std::string_view to_string(LoadError error);
std::string_view to_string(ShowError error);
std::string_view to_string(CompletionState state);

class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void on_initialization_complete() = 0;
  virtual void on_initialization_failed(InitializationError error, std::string_view message) = 0;
};

class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void on_ad_loaded(std::string_view placement) = 0;
  virtual void on_ad_failed_to_load(std::string_view placement, LoadError error,
                                    std::string_view message) = 0;
};

class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void on_show_failure(std::string_view placement, ShowError error,
                               std::string_view message) = 0;
  virtual void on_show_start(std::string_view placement) = 0;
  virtual void on_show_click(std::string_view placement) = 0;
  virtual void on_show_complete(std::string_view placement, CompletionState state) = 0;
};

struct BannerLoadOptions {
  std::function<void()> loaded;
  std::function<void(std::string_view message)> error;
};

struct BannerShowOptions {
  std::function<void()> clicked;
  std::function<void()> hidden;
  std::function<void()> shown;
};

class Network final : public SimulatedAdNetwork {
 public:
  explicit Network(World& world);
  ~Network() override;

  // Registers a listener (any of the three kinds) until detach().
  void attach(const void* listener);
  void detach(const void* listener);

  void initialize(std::string game_id, bool test_mode, InitializationListener* listener);
  bool initialized() const { return initialized_; }
  bool test_mode() const { return test_mode_; }
  const std::string& game_id() const { return game_id_; }

  void load(std::string placement, LoadListener* listener);
  void show(std::string placement, ShowListener* listener);
  // Loaded and not shown since.
  bool is_loaded(std::string_view placement) const;

  void set_banner_position(BannerPosition position);
  BannerPosition banner_position() const { return banner_position_; }
  void load_banner(std::string placement, BannerLoadOptions options);
  void show_banner(std::string placement, BannerShowOptions options);
  void hide_banner();
  bool banner_visible() const { return banner_loaded_ && banner_shown_; }

  // Delivers the reports that are due, in the order they were made.
  void on_frame(World& world, float frame_time) override;

 private:
  struct Report {
    double due;
    const void* listener;  // nullptr: not tied to a listener
    std::uint64_t serial;
    std::function<void()> deliver;
  };
  void report(double delay, const void* listener, std::function<void()> deliver);
  void place_banner();

  std::unordered_map<const void*, std::uint64_t> listeners_;  // listener → its serial
  std::uint64_t next_serial_ = 1;
  std::vector<Report> reports_;
  std::vector<Report> due_;  // kept to reuse its memory
  double clock_ = 0.0;

  bool initialized_ = false;
  bool test_mode_ = false;
  std::string game_id_;
  std::unordered_map<std::string, bool> loaded_;  // placement → loaded

  BannerPosition banner_position_ = BannerPosition::top_center;
  std::string banner_placement_;
  bool banner_loaded_ = false;
  bool banner_shown_ = false;
  int banner_id_ = 0;
  BannerShowOptions banner_show_options_;
};

}  // namespace wb::vexa
