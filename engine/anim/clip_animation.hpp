#pragma once
// "ClipAnimation": the named clips of a scene object and the state of each (layer, wrap
// mode, weight, time, speed, playing or not).
//
// Playing. play(name) starts a clip at full weight and stops every other clip of its
// layer; a clip that is already playing keeps its time. cross_fade(name, fade, mode)
// fades the clip in over `fade` seconds (from time 0 when it was stopped) and fades out
// the other clips of its layer (FadeMode::same_layer) or of every layer
// (FadeMode::all_layers); a clip that fades out stops when its weight reaches 0. Asking
// again for a clip that is already fading in, or fully in, continues it: nothing restarts.
// A once-clip stops when its time reaches its length and so gives way to lower layers.
//
// Blending. Per child transform, layers are laid over each other from the highest layer
// down: a layer whose clips weigh w in all covers that share of what lies below it (the
// weights of one layer are scaled down when they add up to more than 1). What no clip
// covers keeps the transform's pose from before it was first animated.
//
// Time. The Animation system (animation.hpp) advances every live clip animation by the
// frame time after the frame's after-frame hooks and writes the pose; so a request made in
// any hook of a frame shows in that frame's pose. Switching the component off
// (set_enabled(false)) or hiding its object freezes the pose: time stands still and nothing
// is written until it is live again.
//
// Clips are named by Clip::name(); operations on a name the component does not hold do
// nothing and return false. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {

enum class FadeMode { same_layer, all_layers };

class ClipAnimation final : public Component {
  WB_TYPE(ClipAnimation)
 public:
  // Scene fields.
  std::vector<std::shared_ptr<const Clip>> clips;
  std::string play_on_start;  // played when the component starts; empty: none

  bool play(std::string_view name);
  bool cross_fade(std::string_view name, float fade = 0.3f, FadeMode mode = FadeMode::same_layer);
  bool stop(std::string_view name);
  void stop_all();

  bool set_layer(std::string_view name, int layer);
  bool set_wrap(std::string_view name, WrapMode mode);
  // Playback rate, 1 by default; a negative speed plays backwards.
  bool set_speed(std::string_view name, float speed);

  bool has_clip(std::string_view name) const;
  bool is_playing(std::string_view name) const;
  // 0..1; 0 for a stopped or unknown clip.
  float weight(std::string_view name) const;
  // Seconds into the clip (a looping clip's time wraps at its length); 0 when stopped.
  float time(std::string_view name) const;
  // 0 (the default layer) for an unknown clip.
  int layer(std::string_view name) const;
  // The clip's default until set_wrap; loop for an unknown clip.
  WrapMode wrap(std::string_view name) const;
  float speed(std::string_view name) const;
  // The clip that `layer` is fading in or playing at full weight (the last one asked for
  // there and not stopped); nullptr when nothing plays on that layer or only fades out.
  const Clip* current(int layer) const;
  // The highest layer any clip sits on (0 without clips).
  int top_layer() const;

  // Advances every playing clip by `frame_time` seconds and writes the blended pose to the
  // animated transforms. Does nothing while the component is not live. Called by the
  // Animation system; tests may call it directly.
  void update(float frame_time);

  void on_start() override;

 private:
  struct State {
    std::shared_ptr<const Clip> clip;
    int layer = 0;
    WrapMode wrap = WrapMode::loop;
    float speed = 1.0f;
    bool playing = false;
    float weight = 0.0f;
    float time = 0.0f;
    float fade_target = 1.0f;
    float fade_rate = 0.0f;         // weight per second; 0 while no fade runs
    std::vector<int> track_target;  // per track of the clip: index into targets_
  };
  struct Channel {
    float total = 0.0f;      // weight gathered this frame
    float remaining = 1.0f;  // share left to the layers below
    float layer = 0.0f;      // weight of the layer being gathered
  };
  struct Target {
    std::string path;
    ObjectRef object;
    bool has_rest = false;
    Vec3 rest_position{0.0f};
    Quat rest_rotation = identity_rotation();
    Vec3 rest_scale{1.0f};
    Vec3 position{0.0f};
    Quat rotation = identity_rotation();
    Vec3 scale{0.0f};
    Channel position_weight, rotation_weight, scale_weight;
  };

  // Brings the states in line with `clips` (which the scene or code may replace); keeps
  // the state of clips that stay.
  void sync() const;
  State* find_state(std::string_view name);
  const State* find_state(std::string_view name) const;
  static void halt(State& state);
  void advance(float frame_time);
  void write_pose();
  // Adds the clips order_[first..end) of one layer to the targets, their weights times `norm`.
  void gather_layer(std::size_t first, std::size_t end, float norm);
  Object* resolve(Target& target);

  mutable std::vector<const Clip*> synced_;
  mutable std::vector<State> states_;
  mutable std::vector<Target> targets_;
  std::vector<int> order_;  // state indices, highest layer first
};

}  // namespace wb
