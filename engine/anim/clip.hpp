#pragma once
// Animation clips: keyframe tracks over named child transforms of an animated object.
//
// A track names a child path relative to the animated object ("Head", "Body/Tail1"; the
// empty path is the object itself) and holds position, rotation and scale keys, each
// channel optional. Between keys a channel is interpolated linearly (rotations along the
// shorter arc); before the first key it holds the first, after the last key the last.
// Clips are assets (kind "clip", folder "clips"): shared and immutable once loaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"

namespace wb {

// How a clip continues past its end: `loop` starts over, `once` plays one time and stops.
enum class WrapMode { loop, once };

template <typename V>
struct Keyframe {
  float time = 0.0f;  // seconds from the clip's start
  V value{};
};

struct Track {
  std::string path;                       // child path relative to the animated object
  std::vector<Keyframe<Vec3>> positions;  // local positions
  std::vector<Keyframe<Quat>> rotations;  // local rotations
  std::vector<Keyframe<Vec3>> scales;     // local scales
};

class Clip : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "clip";

  Clip() = default;
  Clip(std::string name, float length, WrapMode wrap, std::vector<Track> tracks);

  // The name that play and cross-fade use ("move", "Goat_walk").
  const std::string& name() const { return name_; }
  // Seconds; never negative.
  float length() const { return length_; }
  // The wrap mode a clip state starts with; the animation may change it per state.
  WrapMode default_wrap() const { return wrap_; }
  const std::vector<Track>& tracks() const { return tracks_; }

 private:
  std::string name_;
  float length_ = 0.0f;
  WrapMode wrap_ = WrapMode::loop;
  std::vector<Track> tracks_;
};

// The value of a channel at `time` (seconds from the clip's start). An empty channel
// gives `fallback`.
Vec3 sample(const std::vector<Keyframe<Vec3>>& keys, float time, const Vec3& fallback);
Quat sample(const std::vector<Keyframe<Quat>>& keys, float time, const Quat& fallback);

}  // namespace wb
