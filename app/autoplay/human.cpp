#include "app/autoplay/human.hpp"

#include <algorithm>
#include <cmath>

namespace app {

HumanHandicap::HumanHandicap(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}

double HumanHandicap::uniform() {
  // splitmix64: small, fast and well spread for a handful of draws a second.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double HumanHandicap::normal() {
  // The sum of four uniform draws, centred and scaled to a spread of 1: close enough to a
  // bell for a wandering hand, and never wild.
  const double sum = uniform() + uniform() + uniform() + uniform();
  return (sum - 2.0) * std::sqrt(3.0);
}

const Sight& HumanHandicap::react(Sight now) {
  sights_.push_back(std::move(now));
  const double time = sights_.back().time;
  // A whole number of frames makes the delay; a clock summed from frame times lands a hair
  // either side of it.
  while (sights_.size() > 1 && time - sights_[1].time >= kReaction - 1e-6) {
    sights_.pop_front();
  }
  return sights_.front();
}

wb::Vec3 HumanHandicap::believed(const std::string& what, const Pose& player, const wb::Vec3& where,
                                 bool from_map, double time) {
  Belief& belief = beliefs_[what];
  if (time >= belief.until) {
    belief.until = time + kAimHold;
    belief.degrees = normal() * kAimDegrees;
    belief.share = normal() * kAimShare;
  }
  const double dx = where.x - player.position.x;
  const double dz = where.z - player.position.z;
  const double turn = belief.degrees * M_PI / 180.0;
  const double stretch = 1.0 + belief.share;
  wb::Vec3 out = where;
  out.x =
      static_cast<float>(player.position.x + (dx * std::cos(turn) + dz * std::sin(turn)) * stretch);
  out.z =
      static_cast<float>(player.position.z + (dz * std::cos(turn) - dx * std::sin(turn)) * stretch);
  if (from_map) {
    out.x += static_cast<float>(normal()) * kMapSpreadMetres;
    out.z += static_cast<float>(normal()) * kMapSpreadMetres;
  }
  return out;
}

void HumanHandicap::remember(const Sight& sight) {
  for (const SeenAnimal& animal : sight.animals) {
    if (animal.shown && (animal.on_screen || animal.on_map)) {
      seen_[animal.path] = Seen{animal.position, sight.time};
    }
  }
}

std::optional<wb::Vec3> HumanHandicap::last_seen(const std::string& path, double time) const {
  auto it = seen_.find(path);
  if (it == seen_.end() || time - it->second.time > kMemory) {
    return std::nullopt;
  }
  return it->second.where;
}

float HumanHandicap::thumb_degrees(double time) {
  if (time >= thumb_until_) {
    thumb_until_ = time + kThumbHold;
    thumb_degrees_ = static_cast<float>(normal()) * kThumbDegrees;
    thumb_travel_ = static_cast<float>(normal()) * kThumbTravel;
  }
  return thumb_degrees_;
}

float HumanHandicap::thumb_travel(double time) {
  thumb_degrees(time);
  return thumb_travel_;
}

float HumanHandicap::stand_off(const std::string& path, std::optional<float> health, float distance,
                               double time, float comfort) {
  Bitten& b = bitten_[path];
  if (health) {
    if (*health < b.health - 1e-4f) {
      b.from = distance;
      b.time = time;
    }
    b.health = *health;
  }
  return time - b.time <= kLanded ? std::max(comfort, b.from + 0.3f) : comfort;
}

wb::Vec3 HumanHandicap::search_point(const wb::Vec3& centre, float radius) {
  // A uniform point in the disc, drawn by rejection from its square.
  for (;;) {
    const double x = uniform() * 2.0 - 1.0;
    const double z = uniform() * 2.0 - 1.0;
    if (x * x + z * z <= 1.0) {
      return centre +
             wb::Vec3(static_cast<float>(x) * radius, 0.0f, static_cast<float>(z) * radius);
    }
  }
}

}  // namespace app
