#pragma once
// A person's handicaps for the autoplayer (`--autoplay --human`), so that its clear rate
// measures how hard a level is for a player rather than for a program:
//   - reaction: it acts on what the screen showed kReaction ago;
//   - sight: it knows of an animal only while the camera shows it or the map shows its
//     icon (and remembers where it last saw it);
//   - aim: where it believes a target stands wanders by a few degrees and a few per cent of
//     the distance, drawn afresh a few times a second;
//   - thumb: the stick it holds wanders around what it means to hold;
//   - taps: it bites at most kBitesPerSecond times a second;
//   - reach: it walks up close to an animal to bite it, knowing no trick of standing off,
//     until it sees its bites land (the animal's bar drop): from then on it bites from
//     about where they landed.
// Everything is drawn from its own generator, seeded by the run's seed, so a seed gives one
// run (and its recorded tape replays without the autoplayer).
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "app/autoplay/screen_reader.hpp"

namespace app {

class HumanHandicap {
 public:
  static constexpr double kReaction = 0.25;        // seconds
  static constexpr float kAimDegrees = 6.0f;       // spread of the believed bearing
  static constexpr float kAimShare = 0.08f;        // spread of the believed distance
  static constexpr double kAimHold = 0.4;          // seconds a belief lasts
  static constexpr float kThumbDegrees = 10.0f;    // spread of the stick's direction
  static constexpr float kThumbTravel = 0.15f;     // spread of each axis's travel
  static constexpr double kThumbHold = 0.15;       // seconds a thumb's slip lasts
  static constexpr double kBitesPerSecond = 5.0;   // taps on the bite button
  static constexpr double kMemory = 6.0;           // seconds it goes to where it saw an animal
  static constexpr float kMapSpreadMetres = 1.5f;  // the map's icons are small
  static constexpr double kLanded = 2.0;           // seconds it trusts where a bite landed

  explicit HumanHandicap(std::uint64_t seed);

  // Keeps this frame's look and returns the one it acts on now: the newest at least
  // kReaction old (the oldest it has, for the first moments).
  const Sight& react(Sight now);

  // Where it believes a seen animal (or a point it walks to) stands, from where the player
  // stands in the sight; `from_map`: known from its icon only.
  wb::Vec3 believed(const std::string& what, const Pose& player, const wb::Vec3& where,
                    bool from_map, double time);
  // Remembers where the animals of a sight were seen; the place an animal was last seen at
  // within kMemory, if any.
  void remember(const Sight& sight);
  std::optional<wb::Vec3> last_seen(const std::string& path, double time) const;
  // The thumb's slip at `time`: an angle (degrees) and a travel added to each axis.
  float thumb_degrees(double time);
  float thumb_travel(double time);

  // How near an animal it walks before it stands and bites: `comfort` (close) until it has
  // seen a bite land on that animal within kLanded seconds, then about where that bite
  // landed from. `health` is the animal's bar as the screen shows it, `distance` how far off
  // it stands now.
  float stand_off(const std::string& path, std::optional<float> health, float distance, double time,
                  float comfort);

  // A point to look for animals at: somewhere within `radius` of `centre`, new each call.
  wb::Vec3 search_point(const wb::Vec3& centre, float radius);

  // A standard normal draw.
  double normal();
  // A uniform draw in [0, 1).
  double uniform();

 private:
  struct Belief {
    double until = -1.0;
    double degrees = 0.0;
    double share = 0.0;
  };
  struct Seen {
    wb::Vec3 where{};
    double time = 0.0;
  };

  std::uint64_t state_;
  std::deque<Sight> sights_;
  std::map<std::string, Belief> beliefs_;
  std::map<std::string, Seen> seen_;
  struct Bitten {
    float health = 1.0f;
    float from = 0.0f;  // the distance a bite landed from
    double time = -1e9;
  };
  std::map<std::string, Bitten> bitten_;
  double thumb_until_ = -1.0;
  float thumb_degrees_ = 0.0f;
  float thumb_travel_ = 0.0f;
};

}  // namespace app
