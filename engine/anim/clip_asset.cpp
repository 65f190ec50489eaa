/*
 * Builds a Clip from a parsed YAML tree, filling in the name, length and wrap mode when they are
 * absent. Loading goes on past most problems so that one run reports as many as it can, and the
 * result is discarded at the end if the error count has grown. read_keys() checks each channel and
 * keeps its times strictly increasing, which the length calculation relies on.
 */
#include "engine/anim/clip_asset.hpp"

#include <optional>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/data/yaml_read.hpp"

namespace wb {
namespace {

// Reads one channel: a list of [time, x, y, z]. False when something was reported.
bool read_keys(const YamlNode& node, ErrorSink& errors, std::vector<Keyframe<Vec3>>& out) {
  if (!node.is_list()) {
    expected(errors, node, "a list of keys [time, x, y, z]");
    return false;
  }
  bool ok = true;
  // Starts below 0 so that a first key at time 0 counts as later than the previous one.
  float last = -1.0f;
  for (std::size_t i = 0; i < node.size(); ++i) {
    const YamlNode key = node[i];
    if (!key.is_list() || key.size() != 4) {
      expected(errors, key, "a key [time, x, y, z]");
      ok = false;
      continue;
    }
    double v[4] = {0, 0, 0, 0};
    bool key_ok = true;
    for (std::size_t n = 0; n < 4; ++n) {
      if (std::optional<double> d = read_real(key[n], errors)) {
        v[n] = *d;
      } else {
        key_ok = false;
      }
    }
    if (!key_ok) {
      ok = false;
      continue;
    }
    float t = static_cast<float>(v[0]);
    // Times are compared as floats, so two that differ only beyond float precision count as equal
    // and are refused. A refused key does not move `last`: after 0.5, keys at 0.3 and 0.4 are both
    // reported.
    if (t < 0.0f || t <= last) {
      errors.error(key[0].mark(),
                   "expected a key time not negative and after the previous key, found '" +
                       std::string(key[0].text()) + "'");
      ok = false;
      continue;
    }
    last = t;
    out.push_back(
        {t, Vec3(static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]))});
  }
  return ok;
}

// Gives "goat_walk" for "clips/goat_walk", and the whole path when it has no slash.
std::string file_name_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AssetPtr load_clip_asset(const YamlNode& root, const std::string& path, ErrorSink& errors) {
  // The sink may already hold errors from elsewhere, so only growth from here on counts against
  // this clip.
  std::size_t errors_before = errors.count();
  MapReader top(root, errors, {"name", "length", "wrap", "tracks"}, "a clip");
  if (!top.valid()) {
    return nullptr;
  }
  std::string name = file_name_of(path);
  if (const YamlNode* n = top.get("name")) {
    if (std::optional<std::string> s = read_string(*n, errors)) {
      if (s->empty()) {
        expected(errors, *n, "a clip name");
      }
      name = *s;
    }
  }
  WrapMode wrap = WrapMode::loop;
  if (const YamlNode* n = top.get("wrap")) {
    if (n->is_scalar() && n->text() == "loop") {
      wrap = WrapMode::loop;
    } else if (n->is_scalar() && n->text() == "once") {
      wrap = WrapMode::once;
    } else {
      expected(errors, *n, "loop or once");
    }
  }
  std::vector<Track> tracks;
  float last_key = 0.0f;
  if (const YamlNode* n = top.get("tracks")) {
    if (!n->is_list()) {
      expected(errors, *n, "a list of tracks");
    } else {
      for (std::size_t i = 0; i < n->size(); ++i) {
        const YamlNode entry = (*n)[i];
        MapReader tr(entry, errors, {"path", "position", "rotation", "scale"}, "a track");
        // A track that is not readable as a map is passed over, and the ones after it are still
        // checked.
        if (!tr.valid()) {
          continue;
        }
        Track track;
        if (const YamlNode* p = tr.get("path")) {
          if (std::optional<std::string> s = read_string(*p, errors)) {
            // The file writes "." for the animated object itself, while Track uses the empty path.
            track.path = *s == "." ? std::string() : *s;
          }
        } else {
          expected(errors, entry, "a track with a path");
        }
        if (const YamlNode* p = tr.get("position")) {
          read_keys(*p, errors, track.positions);
        }
        if (const YamlNode* p = tr.get("rotation")) {
          std::vector<Keyframe<Vec3>> euler;
          read_keys(*p, errors, euler);
          // Angles become quaternions key by key, so playback interpolates between orientations,
          // not angles: keys at 0 and 270 degrees about one axis turn 90 degrees the other way. A
          // longer turn needs keys in between.
          for (const Keyframe<Vec3>& k : euler) {
            track.rotations.push_back({k.time, euler_degrees(k.value)});
          }
        }
        if (const YamlNode* p = tr.get("scale")) {
          read_keys(*p, errors, track.scales);
        }
        // Times increase within a channel, so its last key is its latest. With positions ending at
        // 0.6 and rotations at 1.2, the clip lasts 1.2 s.
        for (float t : {track.positions.empty() ? 0.0f : track.positions.back().time,
                        track.rotations.empty() ? 0.0f : track.rotations.back().time,
                        track.scales.empty() ? 0.0f : track.scales.back().time}) {
          last_key = std::max(last_key, t);
        }
        tracks.push_back(std::move(track));
      }
    }
  }
  float length = last_key;
  if (const YamlNode* n = top.get("length")) {
    if (std::optional<double> d = read_real(*n, errors)) {
      if (*d < 0.0) {
        expected(errors, *n, "a length not negative");
      }
      // A given length wins over the last key. If longer, the last pose is held until the end; if
      // shorter, a loop wraps before it reaches the later keys.
      length = static_cast<float>(*d);
    }
  }
  // Values stored after a reported error, such as an empty name or a negative length, never leave
  // this function because the clip is dropped here.
  if (errors.count() != errors_before) {
    return nullptr;
  }
  return std::make_shared<Clip>(std::move(name), length, wrap, std::move(tracks));
}

}  // namespace wb
