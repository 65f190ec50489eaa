/*
 * Turns requests by clip name into per-clip states, and once a frame turns those states into local
 * transforms. Requests only change a State; update() then moves weights and times in advance() and
 * blends the result in write_pose(), which works from the highest layer down and writes through
 * Targets, one per child path and shared by the clips that animate it. sync() rebuilds the states
 * when `clips` has changed, so a State pointer holds only until the next rebuild. advance() and
 * write_pose() do not sync themselves and count on update() having done it.
 */
#include "engine/anim/clip_animation.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"

namespace wb {

const TypeInfo& ClipAnimation::static_type() {
  static const TypeInfo info = describe<ClipAnimation>("ClipAnimation")
                                   .field("clips", &ClipAnimation::clips)
                                   .field("play_on_start", &ClipAnimation::play_on_start)
                                   .op("stop_all", &ClipAnimation::stop_all)
                                   .build();
  return info;
}

// --- states ------------------------------------------------------------------------------

void ClipAnimation::sync() const {
  // Compares the clip pointers slot by slot, null slots included, so a call with an unchanged list
  // rebuilds nothing.
  bool same = synced_.size() == clips.size();
  for (std::size_t i = 0; same && i < clips.size(); ++i) {
    same = synced_[i] == clips[i].get();
  }
  if (same) {
    return;
  }
  std::vector<State> old = std::move(states_);
  states_.clear();
  synced_.clear();
  for (const auto& clip : clips) {
    synced_.push_back(clip.get());
    if (!clip) {
      continue;
    }
    bool duplicate = std::any_of(states_.begin(), states_.end(),
                                 [&](const State& s) { return s.clip->name() == clip->name(); });
    if (duplicate) {
      continue;  // the first clip of a name is the one played
    }
    // Clips are matched by identity, not by name: one that stays keeps its layer, speed, time and
    // fade, while another clip under the same name starts from the defaults.
    auto kept =
        std::find_if(old.begin(), old.end(), [&](const State& s) { return s.clip == clip; });
    State s;
    if (kept != old.end()) {
      s = std::move(*kept);
    } else {
      s.clip = clip;
      s.wrap = clip->default_wrap();
    }
    // A kept state still holds its old indices, so they go before one is added per track. They are
    // indices and not pointers because targets_ may move its elements as it grows. Targets are not
    // removed here, so rest poses outlive a change of clips.
    s.track_target.clear();
    for (const Track& track : clip->tracks()) {
      auto t = std::find_if(targets_.begin(), targets_.end(),
                            [&](const Target& x) { return x.path == track.path; });
      if (t == targets_.end()) {
        targets_.push_back(Target{});
        targets_.back().path = track.path;
        t = targets_.end() - 1;
      }
      s.track_target.push_back(static_cast<int>(t - targets_.begin()));
    }
    states_.push_back(std::move(s));
  }
}

ClipAnimation::State* ClipAnimation::find_state(std::string_view name) {
  // as_const picks the const overload; without it this function would call itself.
  return const_cast<State*>(std::as_const(*this).find_state(name));
}

const ClipAnimation::State* ClipAnimation::find_state(std::string_view name) const {
  sync();
  for (const State& s : states_) {
    if (s.clip->name() == name) {
      return &s;
    }
  }
  return nullptr;
}

// Resets playback only: layer, wrap mode and speed stay as set for the next play. The fade target
// returns to 1 so that current() does not take a later play for a fade-out.
void ClipAnimation::halt(State& s) {
  s.playing = false;
  s.weight = 0.0f;
  s.time = 0.0f;
  s.fade_rate = 0.0f;
  s.fade_target = 1.0f;
}

const Clip* ClipAnimation::current(int layer) const {
  sync();
  for (const State& s : states_) {
    // A clip that is fading out still plays but has target 0, so during a cross-fade the incoming
    // clip is the one reported.
    if (s.playing && s.layer == layer && s.fade_target > 0.0f) {
      return s.clip.get();
    }
  }
  return nullptr;
}

int ClipAnimation::top_layer() const {
  sync();
  int top = 0;
  for (const State& s : states_) {
    top = std::max(top, s.layer);
  }
  return top;
}

// --- control -----------------------------------------------------------------------------

bool ClipAnimation::play(std::string_view name) {
  State* s = find_state(name);
  if (!s) {
    return false;
  }
  for (State& other : states_) {
    // Other layers are left alone; their clips go on and are blended in write_pose().
    if (&other != s && other.layer == s->layer) {
      halt(other);
    }
  }
  if (!s->playing) {
    s->time = 0.0f;
  }
  s->playing = true;
  s->weight = 1.0f;
  s->fade_rate = 0.0f;
  s->fade_target = 1.0f;
  return true;
}

bool ClipAnimation::cross_fade(std::string_view name, float fade, FadeMode mode) {
  State* s = find_state(name);
  if (!s) {
    return false;
  }
  for (State& other : states_) {
    if (&other == s || !other.playing) {
      continue;
    }
    if (mode == FadeMode::same_layer && other.layer != s->layer) {
      continue;
    }
    // Without a fade time the division below has no meaning, and a clip at weight 0 has nothing
    // left to fade.
    if (fade <= 0.0f || other.weight <= 0.0f) {
      halt(other);
    } else {
      other.fade_target = 0.0f;
      // The rate is that of a full fade, so a clip at part weight ends sooner: at weight 0.4 with
      // a fade of 0.5 s the rate is 2 per second and it is gone after 0.2 s.
      other.fade_rate = 1.0f / fade;
    }
  }
  // Only a stopped clip starts from time 0 and weight 0. One that was fading out turns round at
  // its present weight and time.
  if (!s->playing) {
    s->playing = true;
    s->time = 0.0f;
    s->weight = 0.0f;
  }
  s->fade_target = 1.0f;
  if (fade <= 0.0f || s->weight >= 1.0f) {
    s->weight = 1.0f;
    s->fade_rate = 0.0f;
  } else {
    s->fade_rate = 1.0f / fade;
  }
  return true;
}

bool ClipAnimation::stop(std::string_view name) {
  State* s = find_state(name);
  if (!s) {
    return false;
  }
  halt(*s);
  return true;
}

void ClipAnimation::stop_all() {
  sync();
  for (State& s : states_) {
    halt(s);
  }
}

bool ClipAnimation::set_layer(std::string_view name, int layer) {
  State* s = find_state(name);
  if (s) {
    s->layer = layer;
  }
  return s != nullptr;
}

bool ClipAnimation::set_wrap(std::string_view name, WrapMode mode) {
  State* s = find_state(name);
  if (s) {
    s->wrap = mode;
  }
  return s != nullptr;
}

bool ClipAnimation::set_speed(std::string_view name, float speed) {
  State* s = find_state(name);
  if (s) {
    s->speed = speed;
  }
  return s != nullptr;
}

// --- queries -----------------------------------------------------------------------------

bool ClipAnimation::has_clip(std::string_view name) const {
  return find_state(name) != nullptr;
}

bool ClipAnimation::is_playing(std::string_view name) const {
  const State* s = find_state(name);
  return s && s->playing;
}

float ClipAnimation::weight(std::string_view name) const {
  const State* s = find_state(name);
  return s ? s->weight : 0.0f;
}

float ClipAnimation::time(std::string_view name) const {
  const State* s = find_state(name);
  return s ? s->time : 0.0f;
}

int ClipAnimation::layer(std::string_view name) const {
  const State* s = find_state(name);
  return s ? s->layer : 0;
}

WrapMode ClipAnimation::wrap(std::string_view name) const {
  const State* s = find_state(name);
  return s ? s->wrap : WrapMode::loop;
}

float ClipAnimation::speed(std::string_view name) const {
  const State* s = find_state(name);
  return s ? s->speed : 1.0f;
}

// --- frame -------------------------------------------------------------------------------

void ClipAnimation::on_start() {
  if (!play_on_start.empty()) {
    play(play_on_start);
  }
}

void ClipAnimation::update(float frame_time) {
  if (!live()) {
    return;
  }
  sync();
  advance(frame_time);
  write_pose();
}

void ClipAnimation::advance(float dt) {
  for (State& s : states_) {
    if (!s.playing) {
      continue;
    }
    // The min and max stop exactly on the target, so the equality test below is reliable: weight
    // 0.9 at rate 2 over 0.1 s would reach 1.1 and becomes 1.
    if (s.fade_rate > 0.0f) {
      if (s.fade_target > s.weight) {
        s.weight = std::min(s.fade_target, s.weight + s.fade_rate * dt);
      } else {
        s.weight = std::max(s.fade_target, s.weight - s.fade_rate * dt);
      }
      if (s.weight == s.fade_target) {
        s.fade_rate = 0.0f;
        // A finished fade-out leaves before its time is advanced, since halt() has just reset it
        // to 0.
        if (s.fade_target <= 0.0f) {
          halt(s);
          continue;
        }
      }
    }
    s.time += dt * s.speed;
    float length = s.clip->length();
    if (s.wrap == WrapMode::once) {
      // Halting sets the weight to 0 before write_pose() runs, so lower layers show through in
      // this same frame. A clip of length 0 ends on its first advance.
      if (s.time >= length || s.time < 0.0f) {
        halt(s);
      }
    } else if (length > 0.0f) {
      // fmod keeps the sign of the time, so backward play needs the length added: with length 1.2,
      // a time of 1.3 becomes 0.1 and -0.1 becomes 1.1.
      s.time = std::fmod(s.time, length);
      if (s.time < 0.0f) {
        s.time += length;
      }
    } else {
      // A looping clip without length holds its first instant; fmod by 0 would give NaN.
      s.time = 0.0f;
    }
  }
}

Object* ClipAnimation::resolve(Target& t) {
  Object* o = t.object.get();
  // A target whose object is not found is looked up again on the next call, so a child that
  // appears later is picked up.
  if (!o) {
    o = object().find_path(t.path);
    t.object = o ? o->ref() : ObjectRef();
    // The rest pose is taken once, while gathering and so before write_pose() first writes to the
    // object. A later object at the same path does not replace it.
    if (o && !t.has_rest) {
      t.has_rest = true;
      t.rest_position = o->transform().local_position();
      t.rest_rotation = o->transform().local_rotation();
      t.rest_scale = o->transform().local_scale();
    }
  }
  return o;
}

namespace {

void gather(Vec3& acc, float& total, const Vec3& value, float w) {
  acc += value * w;
  total += w;
}

// Blends of poses use normalised linear interpolation: for the small angles between the
// poses of one creature it is indistinguishable from a spherical one and far cheaper.
Quat nlerp(const Quat& from, const Quat& to, float t) {
  // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
  // the shorter way round.
  Quat target = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(from * (1.0f - t) + target * t);
}

void gather(Quat& acc, float& total, const Quat& value, float w) {
  // The first value replaces the identity that write_pose() set, which would otherwise pull on the
  // result. Each later one is mixed in by its share so far: weight 0.2 after 0.6 moves the blend
  // by 0.2 / 0.8 = 0.25.
  if (total <= 0.0f) {
    acc = value;
  } else {
    acc = nlerp(acc, value, w / (total + w));
  }
  total += w;
}

// Adds a channel of one track, weighed by `w` of what the higher layers left uncovered.
template <typename V, typename Weights>
void gather_channel(const std::vector<Keyframe<V>>& keys, float at, const V& fallback, float w,
                    V& acc, Weights& channel) {
  // An empty channel claims no weight, so a clip with only rotations lets lower layers supply
  // position and scale.
  if (keys.empty()) {
    return;
  }
  gather(acc, channel.total, sample(keys, at, fallback), w * channel.remaining);
  // The layer's own weight is summed unscaled, and `remaining` changes only once the whole layer
  // is gathered, so clips of one layer share the same remainder.
  channel.layer += w;
}

}  // namespace

void ClipAnimation::gather_layer(std::size_t first, std::size_t end, float norm) {
  for (std::size_t k = first; k < end; ++k) {
    const State& s = states_[order_[k]];
    if (!s.playing || s.weight <= 0.0f) {
      continue;
    }
    float w = s.weight * norm;
    float at = s.wrap == WrapMode::once ? std::min(s.time, s.clip->length()) : s.time;
    const std::vector<Track>& tracks = s.clip->tracks();
    for (std::size_t n = 0; n < tracks.size(); ++n) {
      const Track& track = tracks[n];
      Target& t = targets_[s.track_target[n]];
      if (!resolve(t)) {
        continue;
      }
      gather_channel(track.positions, at, Vec3(0.0f), w, t.position, t.position_weight);
      gather_channel(track.rotations, at, identity_rotation(), w, t.rotation, t.rotation_weight);
      gather_channel(track.scales, at, Vec3(1.0f), w, t.scale, t.scale_weight);
    }
  }
  // What this layer covers is no longer left to the layers below it.
  for (Target& t : targets_) {
    for (Channel* c : {&t.position_weight, &t.rotation_weight, &t.scale_weight}) {
      // With a top layer of weight 0.25, 0.75 remains, and a full layer below adds 0.75 for a
      // total of 1. The max absorbs rounding when normalised weights sum to slightly more than 1.
      c->remaining *= std::max(0.0f, 1.0f - c->layer);
      c->layer = 0.0f;
    }
  }
}

void ClipAnimation::write_pose() {
  order_.resize(states_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) {
    order_[i] = static_cast<int>(i);
  }
  // The index breaks ties because std::sort is not stable and rotations, mixed one after another,
  // depend on their order.
  std::sort(order_.begin(), order_.end(), [&](int a, int b) {
    return states_[a].layer != states_[b].layer ? states_[a].layer > states_[b].layer : a < b;
  });
  for (Target& t : targets_) {
    t.position = Vec3(0.0f);
    t.scale = Vec3(0.0f);
    t.rotation = identity_rotation();
    t.position_weight = t.rotation_weight = t.scale_weight = Channel{};
  }

  std::size_t i = 0;
  while (i < order_.size()) {
    int layer = states_[order_[i]].layer;
    std::size_t end = i;
    float layer_sum = 0.0f;
    while (end < order_.size() && states_[order_[end]].layer == layer) {
      const State& s = states_[order_[end]];
      if (s.playing) {
        layer_sum += s.weight;
      }
      ++end;
    }
    if (layer_sum > 0.0f) {
      // Weights 1 and 0.6 in one layer become 0.625 and 0.375. A sum below 1 is not scaled up,
      // which leaves the rest to lower layers or the rest pose.
      gather_layer(i, end, layer_sum > 1.0f ? 1.0f / layer_sum : 1.0f);
    }
    i = end;
  }

  // Unchanged values are not written again, so that a held pose does not move the
  // transform's version (which physics watches) every frame.
  for (Target& t : targets_) {
    Object* o = t.object.get();
    if (!o) {
      continue;
    }
    Transform& tr = o->transform();
    // The sum is divided back to an average, then mixed with the rest pose by the coverage. One
    // clip at weight 0.25 with x = 4 gathers 1, averages to 4 and, from a rest of 0, writes 1. A
    // total of 0 would divide by zero, so that channel is not touched.
    if (float w = t.position_weight.total; w > 0.0f) {
      Vec3 p = t.position / w;
      p = w < 1.0f ? lerp_clamped(t.rest_position, p, w) : p;
      if (p != tr.local_position()) {
        tr.set_local_position(p);
      }
    }
    if (float w = t.rotation_weight.total; w > 0.0f) {
      Quat r = w < 1.0f ? nlerp(t.rest_rotation, t.rotation, w) : t.rotation;
      Quat now = tr.local_rotation();
      // Rotations get a small tolerance because normalising can change the last bits of a pose
      // that is held.
      float moved = std::max(std::max(std::abs(r.x - now.x), std::abs(r.y - now.y)),
                             std::max(std::abs(r.z - now.z), std::abs(r.w - now.w)));
      if (moved > 1e-7f) {
        tr.set_local_rotation(r);
      }
    }
    if (float w = t.scale_weight.total; w > 0.0f) {
      Vec3 sc = t.scale / w;
      sc = w < 1.0f ? lerp_clamped(t.rest_scale, sc, w) : sc;
      if (sc != tr.local_scale()) {
        tr.set_local_scale(sc);
      }
    }
  }
}

}  // namespace wb
