#include "engine/anim/clip_asset.hpp"

#include <optional>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/data/yaml_read.hpp"

namespace wb {
namespace {

// Reads one channel: a list of [time, x, y, z]. False when something was reported.
bool read_keys(const YAML::Node& node, ErrorSink& errors, std::vector<Keyframe<Vec3>>& out) {
  if (!node.IsSequence()) {
    expected(errors, node, "a list of keys [time, x, y, z]");
    return false;
  }
  bool ok = true;
  float last = -1.0f;
  for (std::size_t i = 0; i < node.size(); ++i) {
    const YAML::Node key = node[i];
    if (!key.IsSequence() || key.size() != 4) {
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
    if (t < 0.0f || t <= last) {
      errors.error(key[0].Mark(),
                   "expected a key time not negative and after the previous key, found '" +
                       key[0].Scalar() + "'");
      ok = false;
      continue;
    }
    last = t;
    out.push_back(
        {t, Vec3(static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]))});
  }
  return ok;
}

std::string file_name_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AssetPtr load_clip_asset(const YAML::Node& root, const std::string& path, ErrorSink& errors) {
  std::size_t errors_before = errors.count();
  MapReader top(root, errors, {"name", "length", "wrap", "tracks"}, "a clip");
  if (!top.valid()) {
    return nullptr;
  }
  std::string name = file_name_of(path);
  if (const YAML::Node* n = top.get("name")) {
    if (std::optional<std::string> s = read_string(*n, errors)) {
      if (s->empty()) {
        expected(errors, *n, "a clip name");
      }
      name = *s;
    }
  }
  WrapMode wrap = WrapMode::loop;
  if (const YAML::Node* n = top.get("wrap")) {
    if (n->IsScalar() && n->Scalar() == "loop") {
      wrap = WrapMode::loop;
    } else if (n->IsScalar() && n->Scalar() == "once") {
      wrap = WrapMode::once;
    } else {
      expected(errors, *n, "loop or once");
    }
  }
  std::vector<Track> tracks;
  float last_key = 0.0f;
  if (const YAML::Node* n = top.get("tracks")) {
    if (!n->IsSequence()) {
      expected(errors, *n, "a list of tracks");
    } else {
      for (std::size_t i = 0; i < n->size(); ++i) {
        const YAML::Node entry = (*n)[i];
        MapReader tr(entry, errors, {"path", "position", "rotation", "scale"}, "a track");
        if (!tr.valid()) {
          continue;
        }
        Track track;
        if (const YAML::Node* p = tr.get("path")) {
          if (std::optional<std::string> s = read_string(*p, errors)) {
            track.path = *s == "." ? std::string() : *s;
          }
        } else {
          expected(errors, entry, "a track with a path");
        }
        if (const YAML::Node* p = tr.get("position")) {
          read_keys(*p, errors, track.positions);
        }
        if (const YAML::Node* p = tr.get("rotation")) {
          std::vector<Keyframe<Vec3>> euler;
          read_keys(*p, errors, euler);
          for (const Keyframe<Vec3>& k : euler) {
            track.rotations.push_back({k.time, euler_degrees(k.value)});
          }
        }
        if (const YAML::Node* p = tr.get("scale")) {
          read_keys(*p, errors, track.scales);
        }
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
  if (const YAML::Node* n = top.get("length")) {
    if (std::optional<double> d = read_real(*n, errors)) {
      if (*d < 0.0) {
        expected(errors, *n, "a length not negative");
      }
      length = static_cast<float>(*d);
    }
  }
  if (errors.count() != errors_before) {
    return nullptr;
  }
  return std::make_shared<Clip>(std::move(name), length, wrap, std::move(tracks));
}

}  // namespace wb
