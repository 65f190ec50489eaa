/*
 * Turns ad kinds and positions into words and looks up test units in both directions. One constant
 * table backs both lookups: a platform and kind give an id, and an id gives its kind. The
 * functions keep no state between calls, so they need no lock or call order.
 */
#include "engine/sdk/admob/requests.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace wb::admob {

namespace {

struct TestUnit {
  UnitPlatform platform;
  AdKind kind;
  std::string_view id;
};

// Each pair of platform and kind occurs once and no id repeats, so the first match is the only
// one. The size is two platforms times four kinds and must grow with any added unit.
constexpr std::array<TestUnit, 8> kTestUnits{{
    {UnitPlatform::android, AdKind::interstitial, "ca-app-pub-3940256099942544/1033173712"},
    {UnitPlatform::android, AdKind::rewarded, "ca-app-pub-3940256099942544/5224354917"},
    {UnitPlatform::android, AdKind::rewarded_interstitial,
     "ca-app-pub-3940256099942544/5354046379"},
    {UnitPlatform::android, AdKind::banner, "ca-app-pub-3940256099942544/6300978111"},
    {UnitPlatform::ios, AdKind::interstitial, "ca-app-pub-3940256099942544/4411468910"},
    {UnitPlatform::ios, AdKind::rewarded, "ca-app-pub-3940256099942544/1712485313"},
    {UnitPlatform::ios, AdKind::rewarded_interstitial, "ca-app-pub-3940256099942544/6978759866"},
    {UnitPlatform::ios, AdKind::banner, "ca-app-pub-3940256099942544/2934735716"},
}};

}  // namespace

std::string_view to_string(AdKind kind) {
  switch (kind) {
    case AdKind::interstitial:
      return "interstitial";
    case AdKind::rewarded:
      return "rewarded";
    case AdKind::rewarded_interstitial:
      return "rewarded interstitial";
    case AdKind::banner:
      return "banner";
  }
  return "ad";
}

std::string_view word_of(AdKind kind) {
  // Only this kind's text contains a space; the others are one word already.
  return kind == AdKind::rewarded_interstitial ? "rewarded_interstitial" : to_string(kind);
}

std::string word_of(AdPosition position) {
  std::string word(to_string(position));
  // "top left" becomes "top_left", while "top" stays as it is.
  std::replace(word.begin(), word.end(), ' ', '_');
  return word;
}

std::string_view to_string(AdPosition position) {
  switch (position) {
    case AdPosition::top:
      return "top";
    case AdPosition::bottom:
      return "bottom";
    case AdPosition::top_left:
      return "top left";
    case AdPosition::top_right:
      return "top right";
    case AdPosition::bottom_left:
      return "bottom left";
    case AdPosition::bottom_right:
      return "bottom right";
    case AdPosition::center:
      return "center";
  }
  return "top";
}

std::string_view test_unit(UnitPlatform platform, AdKind kind) {
  for (const TestUnit& unit : kTestUnits) {
    if (unit.platform == platform && unit.kind == kind) {
      return unit.id;
    }
  }
  // An empty view tells the caller that no unit matched.
  return {};
}

// The platform plays no part: an iOS id resolves just as an Android one does.
std::optional<AdKind> test_unit_kind(std::string_view unit_id) {
  for (const TestUnit& unit : kTestUnits) {
    if (unit.id == unit_id) {
      return unit.kind;
    }
  }
  return std::nullopt;
}

}  // namespace wb::admob
