/*
 * Watches health bars and threats frame by frame and turns their changes into flashes, arrows,
 * marks and damage numbers. The start hook records the fills and the bar position that later
 * frames compare with. The frame hook then takes the live camera and one game time and runs three
 * steps: bites, threats, hits. Arrows and marks are handed out anew from the front of their lists
 * in a frame, while a hit keeps its slot until it fades or another hit takes it.
 */
#include "game/combat/FightFeedback.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/visual/camera.hpp"
#include "game/combat/Threat.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/state/sounds.hpp"

namespace game {

namespace {

// A drain smaller than this between two frames is no bite (float noise).
constexpr float kDrop = 1e-6f;
// The mark floats this high over a creature's feet, in units.
constexpr float kMarkHeight = 1.7f;
// A hit number starts this high over an enemy's position, in units, which is lower than
// kMarkHeight, so the two start apart.
constexpr float kHitHeight = 1.2f;
// A hit mark rises this far, in reference pixels, as it fades.
constexpr float kHitRise = 60.0f;

// Falls in a straight line from 1 at `since` to 0 at since + length; a negative `since` means it
// never happened. With since 2.0, now 2.175 and length 0.7, t is 0.25 and the result 0.75.
double fade(double since, double now, double length) {
  if (since < 0.0) {
    return 0.0;
  }
  const double t = (now - since) / length;
  return t < 0.0 || t >= 1.0 ? 0.0 : 1.0 - t;
}

// Texts directly below the picture fade with it; deeper ones keep their own alpha.
void set_alpha(wb::Image& image, float alpha) {
  image.color.a = alpha;
  for (wb::Object* child : image.object().children()) {
    if (auto* text = child->get<wb::Text>()) {
      text->color.a = alpha;
    }
  }
}

}  // namespace

const wb::TypeInfo& FightFeedback::static_type() {
  static const wb::TypeInfo info = wb::describe<FightFeedback>("FightFeedback")
                                       .field("health", &FightFeedback::health)
                                       .field("health_bar", &FightFeedback::health_bar)
                                       .field("edges", &FightFeedback::edges)
                                       .field("arrows", &FightFeedback::arrows)
                                       .field("marks", &FightFeedback::marks)
                                       .field("hits", &FightFeedback::hits)
                                       .build();
  return info;
}

void FightFeedback::on_start() {
  // Starting from the bar's real fill keeps a bar that begins partly empty from looking like a
  // bite in the first frame.
  if (wb::Image* bar = health.get()) {
    last_fill_ = bar->fill();
  }
  if (wb::UiRect* rect = health_bar.get()) {
    bar_rest_ = rect->position;
  }
  // The list is built here and nowhere else, so an enemy that appears after the start gets no hit
  // marks.
  watched_.clear();
  for (wb::Component* c : world().find_all<enemyhealth>()) {
    auto* enemy = static_cast<enemyhealth*>(c);
    if (wb::Image* bar = enemy->enemy_health.get()) {
      watched_.push_back({enemy->object().ref(), bar, bar->fill()});
    }
  }
  // shown_[i] drives hits[i]. The default `since` of -1 reads as faded, so the slots start out
  // free.
  shown_.assign(hits.size(), Shown{});
  for (auto* pictures : {&edges, &arrows, &marks, &hits}) {
    for (wb::ComponentRef<wb::Image>& picture : *pictures) {
      if (wb::Image* image = picture.get()) {
        set_alpha(*image, 0.0f);
      }
    }
  }
}

void FightFeedback::on_frame() {
  // Has to come before the three steps, since to_screen and the arrows read camera_.
  camera_ = wb::live_camera(world());
  const double now = world().time().scaled_time();
  warn_of_bites(now);
  mark_threats(now);
  show_hits(now);
}

void FightFeedback::warn_of_bites(double now) {
  if (wb::Image* bar = health.get()) {
    const float fill = bar->fill();
    if (fill < last_fill_ - kDrop) {
      // A bite drains every frame it lasts: warn as it begins and every kPulse on.
      if (now > bite_ends_ || now - last_warning_ >= kPulse) {
        last_warning_ = now;
        play_sound(world(), sounds::bite);
        if (auto* platform = world().system<wb::PlatformServices>()) {
          platform->vibrate();
        }
      }
      bite_ends_ = now + kPulse;
    }
    // Stored after a rise too, so a refilled bar becomes the level the next drop is measured from.
    last_fill_ = fill;
  }
  const float flash = static_cast<float>(fade(last_warning_, now, kFlashSeconds));
  for (wb::ComponentRef<wb::Image>& edge : edges) {
    if (wb::Image* image = edge.get()) {
      image->color.a = kFlashAlpha * flash;
    }
  }
  if (wb::UiRect* rect = health_bar.get()) {
    const double shake = fade(last_warning_, now, kShakeSeconds);
    // The bar swings 16 times a second, less and less. 1/64 s after the warning the sine is 1 and
    // shake about 0.955, which gives 13.4 reference pixels. The offset is added to the resting
    // position, not the current one, so it can't build up and ends at rest.
    const double phase = (now - last_warning_) * 2.0 * M_PI * 16.0;
    rect->position =
        bar_rest_ + wb::Vec2(static_cast<float>(std::sin(phase) * shake) * kShakePixels, 0.0f);
  }
}

void FightFeedback::mark_threats(double now) {
  const wb::Object* player = world().find_with_tag("Player");
  std::size_t arrow = 0;
  std::size_t mark = 0;
  const auto* ui = world().system<wb::UiSystem>();
  const wb::Vec2 screen = ui ? ui->screen_size() : wb::Vec2(0.0f);
  const wb::Canvas* canvas = wb::canvas_of(object());
  // Positions below are in screen pixels and kEdgeInset in reference pixels: a canvas scale of 1.5
  // turns 80 into 120.
  const float inset = kEdgeInset * (canvas ? canvas->scale() : 1.0f);
  for (wb::Component* c : world().find_all<Threat>()) {
    auto* threat = static_cast<Threat*>(c);
    const wb::Object& creature = threat->object();
    // Skipping comes before the distance is stored, so last_distance and closing_at keep their
    // values meanwhile.
    if (!player || !threat->live()) {
      continue;
    }
    const float d = wb::distance(player->transform().position(), creature.transform().position());
    // Being within kClose is enough by itself. Between 3 and 9 units the creature must have come
    // nearer since the last stored distance: 6.00 then 5.95 counts, 6.00 twice doesn't, and a
    // negative last_distance doesn't either.
    const bool closing = d < kClose || (d < kNear && threat->last_distance >= 0.0f &&
                                        d < threat->last_distance - kDrop);
    threat->last_distance = d;
    if (closing) {
      threat->closing_at = now;
    } else if (now - threat->closing_at >= kLinger) {
      continue;
    }
    wb::Vec2 at;
    const wb::Vec3 head = creature.transform().position() + wb::Vec3(0.0f, kMarkHeight, 0.0f);
    const bool in_front = to_screen(head, at);
    // The inset band counts as off the screen, so a threat close to the border gets an arrow
    // instead of a mark.
    const bool on_screen = in_front && at.x >= inset && at.y >= inset && at.x <= screen.x - inset &&
                           at.y <= screen.y - inset;
    if (on_screen) {
      const wb::Object* bar = threat->bar.get();
      if (!(bar && bar->active_in_hierarchy()) && mark < marks.size()) {
        if (wb::Image* picture = marks[mark++].get()) {
          place(*picture, &at, 1.0f);
        }
      }
      // Reached without a free mark as well: a threat on the screen doesn't use up an arrow.
      continue;
    }
    if (arrow >= arrows.size() || !camera_) {
      continue;
    }
    wb::Image* picture = arrows[arrow++].get();
    if (!picture) {
      continue;
    }
    // The way to it from the middle of the screen: as the screen shows it when it is in
    // front, else (behind the camera) by its bearing on the ground, behind being down.
    const wb::Vec2 middle = screen * 0.5f;
    wb::Vec2 way = at - middle;
    if (!in_front) {
      const wb::Vec3 eye = camera_->object().transform().forward();
      const wb::Vec3 to =
          creature.transform().position() - camera_->object().transform().position();
      // Angle on the ground from the camera's forward direction to the creature, 0 being straight
      // ahead. With the camera looking along +z and the creature equally far along +x and -z, it
      // is 135 degrees and `way` is (0.71, 0.71), right and down.
      const float bearing = std::atan2(to.x, to.z) - std::atan2(eye.x, eye.z);
      way = wb::Vec2(std::sin(bearing), -std::cos(bearing));
    }
    // A direction of almost no length can't be stretched to an edge, so down is used.
    if (glm::length(way) < 1e-4f) {
      way = wb::Vec2(0.0f, 1.0f);
    }
    // Half the screen less the inset, held at 1 or more so that a tiny screen can't turn the
    // direction round.
    const wb::Vec2 reach = glm::max(middle - wb::Vec2(inset), wb::Vec2(1.0f));
    // The border met first wins. On 1920x1080 with inset 80, reach is (880, 460); for (0.71, 0.71)
    // the stretches are about 1239 and 648, so 648 is used and the arrow lands at (1420, 1000), on
    // the lower edge.
    const float stretch = std::min(reach.x / std::max(std::abs(way.x), 1e-4f),
                                   reach.y / std::max(std::abs(way.y), 1e-4f));
    const wb::Vec2 edge = middle + way * stretch;
    // The same comparison without dividing: true when a left or right border is met first, so the
    // sprite matches the edge the arrow sits on.
    const bool sideways = std::abs(way.x) * reach.y > std::abs(way.y) * reach.x;
    picture->sprite = sideways ? (way.x > 0.0f ? "next" : "back") : (way.y > 0.0f ? "down" : "up");
    place(*picture, &edge, 1.0f);
  }
  // Slots not handed out in this frame may still show a threat from the last one.
  for (; arrow < arrows.size(); ++arrow) {
    if (wb::Image* picture = arrows[arrow].get()) {
      place(*picture, nullptr, 0.0f);
    }
  }
  for (; mark < marks.size(); ++mark) {
    if (wb::Image* picture = marks[mark].get()) {
      place(*picture, nullptr, 0.0f);
    }
  }
}

void FightFeedback::show_hits(double now) {
  for (Watched& w : watched_) {
    wb::Image* bar = w.bar.get();
    if (!bar) {
      continue;
    }
    const float fill = bar->fill();
    // Without slots min_element would return the end, which must not be written to. A further hit
    // shows its own damage, not a sum.
    if (fill < w.fill - kDrop && !shown_.empty()) {
      // A hit on an enemy whose mark still shows takes its place; else the slot shown
      // longest ago takes it.
      auto slot = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& a) {
        return a.enemy == w.enemy && fade(a.since, now, kHitSeconds) > 0.0;
      });
      if (slot == shown_.end()) {
        // Unused slots hold -1, so they are taken before a hit that still shows.
        slot = std::min_element(shown_.begin(), shown_.end(),
                                [](const Shown& a, const Shown& b) { return a.since < b.since; });
      }
      *slot = Shown{w.enemy, now, w.fill - fill};
    }
    w.fill = fill;
  }
  const wb::Canvas* canvas = wb::canvas_of(object());
  const float scale = canvas ? canvas->scale() : 1.0f;
  for (std::size_t i = 0; i < shown_.size() && i < hits.size(); ++i) {
    wb::Image* picture = hits[i].get();
    if (!picture) {
      continue;
    }
    const Shown& hit = shown_[i];
    const float left = static_cast<float>(fade(hit.since, now, kHitSeconds));
    const wb::Object* enemy = hit.enemy.get();
    wb::Vec2 at;
    // The mark goes when its enemy is gone; the null test must stay ahead of the transform read.
    if (left <= 0.0f || !enemy ||
        !to_screen(enemy->transform().position() + wb::Vec3(0.0f, kHitHeight, 0.0f), at)) {
      place(*picture, nullptr, 0.0f);
      continue;
    }
    // Screen y grows downward, so subtracting lifts the mark: with 0.75 left at scale 1 it has
    // risen 15 pixels.
    at.y -= (1.0f - left) * kHitRise * scale;
    place(*picture, &at, left);
    for (wb::Object* child : picture->object().children()) {
      if (auto* text = child->get<wb::Text>()) {
        char damage[16];
        std::snprintf(damage, sizeof damage, "-%d",
                      static_cast<int>(std::lround(hit.damage * 100.0f)));
        // The mark is placed again in each frame it shows, but its number is written just when it
        // differs.
        if (text->text() != damage) {
          text->set_text(damage);
        }
      }
    }
  }
}

// `out` is left untouched when the result is false.
bool FightFeedback::to_screen(const wb::Vec3& world_point, wb::Vec2& out) const {
  const auto* ui = world().system<wb::UiSystem>();
  if (!camera_ || !ui) {
    return false;
  }
  const std::optional<wb::Vec2> at = wb::screen_point(*camera_, world_point, ui->screen_size());
  if (!at) {
    return false;
  }
  out = *at;
  return true;
}

void FightFeedback::place(wb::Image& picture, const wb::Vec2* at, float alpha) {
  // Comes before the early return, so hiding works with a null position.
  set_alpha(picture, alpha);
  auto* rect = picture.object().get<wb::UiRect>();
  const wb::Object* parent = picture.object().parent();
  const wb::Canvas* canvas = wb::canvas_of(picture.object());
  if (!at || !rect || !parent || !canvas) {
    return;
  }
  // The picture's anchors sit at its parent's top left corner: reference pixels from there.
  const wb::Rect room = wb::screen_rect_of(*parent);
  // With the pixel (640, 360), a parent corner at (40, 60) and scale 2, the position becomes (300,
  // 150).
  rect->position = (*at - room.min) / canvas->scale();
}

}  // namespace game
