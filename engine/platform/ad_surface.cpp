/*
 * Keeps the queue of full-screen ads and works out where ad parts and banners lie on the screen.
 * With waits_for_player_ off, show_full_screen() answers at once and leaves the queue alone.
 * Otherwise the ad joins the queue, the front one gathers time in on_still_frame(), and
 * pointer_down() or back() ends it through finish(), the one place that takes an ad off. The
 * geometry depends on its arguments alone, so drawing and hit tests given the same screen size
 * agree.
 */
#include "engine/platform/ad_surface.hpp"

#include <algorithm>

namespace wb {

void AdSurface::show_full_screen(const FullScreenAd& ad, Done done) {
  if (!waits_for_player_) {
    // viewer_outcome counts only for a rewarded ad; any other ad reports closed whatever it holds.
    const AdOutcome outcome = ad.rewarded ? ad.viewer_outcome : AdOutcome::closed;
    log_info("ad surface: {} \"{}\" shown and {}", ad.network, ad.title, to_string(outcome));
    if (done) {
      done(outcome);
    }
    return;
  }
  log_info("ad surface: {} \"{}\" shown", ad.network, ad.title);
  queue_.push_back({ad, std::move(done)});
}

void AdSurface::on_still_frame(World& world, double real_seconds) {
  (void)world;
  if (!queue_.empty()) {
    // Time goes to the front ad alone, so one waiting behind it starts its countdown from 0 when
    // it moves up. A negative frame length adds nothing.
    queue_.front().watched += std::max(0.0, real_seconds);
  }
}

bool AdSurface::counting_down() const {
  return !queue_.empty() && queue_.front().ad.rewarded && queue_.front().watched < kRewardSeconds;
}

bool AdSurface::pointer_down(Vec2 point, int width, int height) {
  if (queue_.empty()) {
    return false;
  }
  // The single button lies over part of the skip button: at 1080 × 1920 it spans x 393 to 687 and
  // skip starts at 562. counting_down() decides which of the two a press there means.
  const Layout l = layout(width, height);
  if (l.close.contains(point)) {
    back();
  } else if (l.single.contains(point) && !counting_down()) {
    back();
  } else if (l.skip.contains(point) && counting_down()) {
    finish(AdOutcome::skipped);
  }
  return true;
}

bool AdSurface::back() {
  if (queue_.empty()) {
    return false;
  }
  // A rewarded ad is watched once its countdown has ended.
  finish(!queue_.front().ad.rewarded ? AdOutcome::closed
         : counting_down()           ? AdOutcome::skipped
                                     : AdOutcome::watched);
  return true;
}

void AdSurface::finish(AdOutcome outcome) {
  // The ad is moved out and popped before its callback runs, so a callback that asks for another
  // ad finds the queue without this one.
  Pending done = std::move(queue_.front());
  queue_.pop_front();
  log_info("ad surface: {} \"{}\" {}", done.ad.network, done.ad.title, to_string(outcome));
  if (done.done) {
    done.done(outcome);
  }
}

AdSurface::Layout AdSurface::layout(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float dp = std::min(w, h) / 400.0f;
  Layout l;
  const Vec2 card(std::min(w * 0.8f, 560.0f * dp), std::min(h * 0.8f, 380.0f * dp));
  l.card = {Vec2(w, h) * 0.5f - card * 0.5f, Vec2(w, h) * 0.5f + card * 0.5f};
  const float c = 44.0f * dp;
  l.close = {Vec2(w - c - 12.0f * dp, 12.0f * dp), Vec2(w - 12.0f * dp, 12.0f * dp + c)};
  const Vec2 button(card.x * 0.34f, 50.0f * dp);
  const float y = l.card.max.y - button.y - 18.0f * dp;
  const float cx = (l.card.min.x + l.card.max.x) * 0.5f;
  l.watch = {Vec2(cx - button.x - 8.0f * dp, y), Vec2(cx - 8.0f * dp, y + button.y)};
  l.skip = {Vec2(cx + 8.0f * dp, y), Vec2(cx + 8.0f * dp + button.x, y + button.y)};
  l.single = {Vec2(cx - button.x * 0.5f, y), Vec2(cx + button.x * 0.5f, y + button.y)};
  return l;
}

Vec2 AdSurface::banner_pixels(const BannerArea& area, float w, float h) {
  const float dp = std::min(w, h) / 400.0f;
  Vec2 size = area.size * dp;
  if (area.full_width) {
    size.x = w;
  }
  // Too wide or too tall for this screen: the same shape, smaller.
  const float fit = std::min({1.0f, w / std::max(size.x, 1.0f), h / std::max(size.y, 1.0f)});
  // One factor for both sides keeps the shape: 728 × 90 units at 1080 × 1920 give 1965.6 × 243
  // pixels, and a factor of about 0.55 brings them to 1080 × 133.5. The floor of 1 avoids a
  // division by zero.
  return size * fit;
}

Vec2 AdSurface::banner_corner(BannerPlace where, Vec2 size, float w, float h) {
  const float cx = (w - size.x) * 0.5f;
  const float cy = (h - size.y) * 0.5f;
  switch (where) {
    case BannerPlace::top:
      return {cx, 0.0f};
    case BannerPlace::bottom:
      return {cx, h - size.y};
    case BannerPlace::top_left:
      return {0.0f, 0.0f};
    case BannerPlace::top_right:
      return {w - size.x, 0.0f};
    case BannerPlace::bottom_left:
      return {0.0f, h - size.y};
    case BannerPlace::bottom_right:
      return {w - size.x, h - size.y};
    case BannerPlace::center:
      return {cx, cy};
  }
  return {cx, h - size.y};
}

}  // namespace wb
