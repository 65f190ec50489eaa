#pragma once
// The plain values of the AdMob network: requests and their configuration, load errors,
// rewards, banner sizes and positions, and the network's published test units.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb::admob {

// One ad request: keywords and extras (name → value) that go with a load.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& add_keyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequestBuilder& add_extra(std::string name, std::string value) {
    request_.extras[std::move(name)] = std::move(value);
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// The child-directed treatment tag: unspecified, not child-directed, child-directed.
inline constexpr int kChildDirectedUnspecified = -1;
inline constexpr int kNotChildDirected = 0;
inline constexpr int kChildDirected = 1;

// The configuration every request of the run goes out with.
struct RequestConfiguration {
  int child_directed_treatment = kChildDirectedUnspecified;
  std::vector<std::string> test_device_ids;
};

// The device id that marks a simulator in the test device list.
inline constexpr std::string_view kSimulatorDevice = "SIMULATOR";

// What initialisation reports when it completes.
struct InitStatus {
  bool ready = true;
};

// Why a load failed: a short code ("no_fill", "invalid_request", "network_error",
// "internal_error") and a sentence.
struct AdError {
  std::string code;
  std::string message;
};

struct Reward {
  std::string type = "coins";
  double amount = 1.0;
};

// The kinds of ad a unit serves.
enum class AdKind { interstitial, rewarded, rewarded_interstitial, banner };

std::string_view to_string(AdKind kind);
// The kind as one word: "interstitial", "rewarded", "rewarded_interstitial", "banner".
std::string_view word_of(AdKind kind);

// A banner size in density-independent units. The smart banner has no fixed size: it
// spans the screen's width and is 50 units high.
struct AdSize {
  int width = 320;
  int height = 50;
  bool full_width = false;

  static AdSize banner() { return {320, 50, false}; }
  static AdSize smart_banner() { return {0, 50, true}; }
  static AdSize leaderboard() { return {728, 90, false}; }
  static AdSize iab_banner() { return {468, 60, false}; }
  static AdSize medium_rectangle() { return {300, 250, false}; }

  friend bool operator==(const AdSize&, const AdSize&) = default;
};

// The network's banner positions, in its own order.
enum class AdPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, center };

std::string_view to_string(AdPosition position);
// The position as one word: "top", "top_left", "center", ...
std::string word_of(AdPosition position);

// The platforms whose published test units the network knows.
enum class UnitPlatform { android, ios };

// The published test unit of a platform and kind.
std::string_view test_unit(UnitPlatform platform, AdKind kind);
// The kind a published test unit serves; nullopt for any other id (empty ones included).
std::optional<AdKind> test_unit_kind(std::string_view unit_id);

}  // namespace wb::admob
