#include "engine/anim/clip.hpp"

#include <algorithm>

namespace wb {

Clip::Clip(std::string name, float length, WrapMode wrap, std::vector<Track> tracks)
    : name_(std::move(name)),
      length_(std::max(0.0f, length)),
      wrap_(wrap),
      tracks_(std::move(tracks)) {}

namespace {

// Holds the first key before it and the last key from it on; between two keys blends them by
// how far `time` has come from the earlier one.
template <typename V, typename Blend>
V sample_keys(const std::vector<Keyframe<V>>& keys, float time, const V& fallback, Blend blend) {
  if (keys.empty()) {
    return fallback;
  }
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe<V>& k) { return t < k.time; });
  if (it == keys.begin()) {
    return keys.front().value;
  }
  if (it == keys.end()) {
    return keys.back().value;
  }
  const Keyframe<V>& a = *(it - 1);
  const Keyframe<V>& b = *it;
  float span = b.time - a.time;
  return blend(a.value, b.value, span > 0.0f ? (time - a.time) / span : 1.0f);
}

}  // namespace

Vec3 sample(const std::vector<Keyframe<Vec3>>& keys, float time, const Vec3& fallback) {
  return sample_keys(keys, time, fallback,
                     [](const Vec3& a, const Vec3& b, float f) { return lerp_clamped(a, b, f); });
}

Quat sample(const std::vector<Keyframe<Quat>>& keys, float time, const Quat& fallback) {
  return sample_keys(keys, time, fallback,
                     [](const Quat& a, const Quat& b, float f) { return slerp_clamped(a, b, f); });
}

}  // namespace wb
