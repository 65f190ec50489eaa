#include "engine/anim/clip.hpp"

#include <algorithm>

namespace wb {

Clip::Clip(std::string name, float length, WrapMode wrap, std::vector<Track> tracks)
    : name_(std::move(name)),
      length_(std::max(0.0f, length)),
      wrap_(wrap),
      tracks_(std::move(tracks)) {}

namespace {

// Index of the first key after `time`, and the interpolation factor from the key before.
template <typename V>
bool bracket(const std::vector<Key<V>>& keys, float time, std::size_t& next, float& factor) {
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Key<V>& k) { return t < k.time; });
  if (it == keys.begin() || it == keys.end()) {
    return false;  // before the first or at / after the last key: hold that key
  }
  next = static_cast<std::size_t>(it - keys.begin());
  const Key<V>& a = keys[next - 1];
  const Key<V>& b = keys[next];
  float span = b.time - a.time;
  factor = span > 0.0f ? (time - a.time) / span : 1.0f;
  return true;
}

}  // namespace

Vec3 sample(const std::vector<Key<Vec3>>& keys, float time, const Vec3& fallback) {
  if (keys.empty()) {
    return fallback;
  }
  std::size_t next = 0;
  float f = 0.0f;
  if (!bracket(keys, time, next, f)) {
    return time < keys.front().time ? keys.front().value : keys.back().value;
  }
  return lerp_clamped(keys[next - 1].value, keys[next].value, f);
}

Quat sample(const std::vector<Key<Quat>>& keys, float time, const Quat& fallback) {
  if (keys.empty()) {
    return fallback;
  }
  std::size_t next = 0;
  float f = 0.0f;
  if (!bracket(keys, time, next, f)) {
    return time < keys.front().time ? keys.front().value : keys.back().value;
  }
  return slerp_clamped(keys[next - 1].value, keys[next].value, f);
}

}  // namespace wb
