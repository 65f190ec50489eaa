/*
 * Builds the type descriptions of the two ad triggers from one template, so both list the same two
 * inherited bool fields and differ in name alone.
 */
#include "game/ads/Adsshow.hpp"

#include "engine/core/describe.hpp"

namespace game {

namespace {

template <typename Trigger>
wb::TypeInfo describe_trigger(const char* name) {
  return wb::describe<Trigger>(name)
      .template field<bool>("RecBanner", &Trigger::RecBanner)
      .template field<bool>("Vexapiror", &Trigger::Vexapiror)
      .build();
}

}  // namespace

const wb::TypeInfo& Adsshow::static_type() {
  // Built once, on the first call.
  static const wb::TypeInfo info = describe_trigger<Adsshow>("Adsshow");
  return info;
}

const wb::TypeInfo& AdsshowInst::static_type() {
  static const wb::TypeInfo info = describe_trigger<AdsshowInst>("AdsshowInst");
  return info;
}

}  // namespace game
