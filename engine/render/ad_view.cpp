#include "engine/render/ad_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/ui/text_layout.hpp"

namespace wb {

void AdView::show_full_screen(const FullScreenAd& ad, Done done) {
  log_info("ad surface: {} \"{}\" shown", ad.network, ad.title);
  queue_.push_back({ad, std::move(done)});
}

void AdView::advance(double seconds) {
  if (!queue_.empty()) {
    queue_.front().watched_seconds += std::max(0.0, seconds);
  }
}

bool AdView::counting_down() const {
  return !queue_.empty() && queue_.front().ad.rewarded &&
         queue_.front().watched_seconds < kRewardSeconds;
}

bool AdView::pointer_down(Vec2 point, int width, int height) {
  if (queue_.empty()) {
    return false;
  }
  Layout l = layout(width, height);
  const FullScreenAd& ad = queue_.front().ad;
  // How the ad is left: a rewarded one is watched once its countdown has ended.
  const AdOutcome leave = !ad.rewarded      ? AdOutcome::closed
                          : counting_down() ? AdOutcome::skipped
                                            : AdOutcome::watched;
  if (l.close.contains(point)) {
    finish(leave);
  } else if (l.single.contains(point) && !counting_down()) {
    finish(leave);
  } else if (l.skip.contains(point) && counting_down()) {
    finish(AdOutcome::skipped);
  }
  return true;
}

bool AdView::back() {
  if (queue_.empty()) {
    return false;
  }
  const bool rewarded = queue_.front().ad.rewarded;
  finish(!rewarded ? AdOutcome::closed : counting_down() ? AdOutcome::skipped : AdOutcome::watched);
  return true;
}

void AdView::finish(AdOutcome outcome) {
  Pending done = std::move(queue_.front());
  queue_.pop_front();
  log_info("ad surface: {} \"{}\" {}", done.ad.network, done.ad.title, to_string(outcome));
  if (done.done) {
    done.done(outcome);
  }
}

void AdView::draw(Painter& p, int width, int height) const {
  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  float dp = std::min(w, h) / 400.0f;
  for (const auto& [id, banner] : banners()) {
    if (!banner.visible) {
      continue;
    }
    Vec2 size = banner_pixels(banner.area, w, h);
    Vec2 at = banner_corner(banner.area.place, size, w, h);
    p.rect(at, at + size, {0.13f, 0.13f, 0.16f, 0.96f});
    p.rect(at, at + Vec2(size.x, 2.0f), {1.0f, 0.8f, 0.2f, 1.0f});
    // One line across the banner: a label wider than the banner is drawn smaller to fit.
    float label = std::min(size.y * 0.38f, 26.0f * dp);
    const float room = size.x * 0.92f;
    if (float wide = p.text_width(banner.area.label, label); wide > room) {
      label *= room / wide;
    }
    p.text_in(banner.area.label, at, at + size, label, {1.0f, 1.0f, 1.0f, 0.95f});
    p.text_in("Ad", at + Vec2(4.0f, 4.0f), at + Vec2(size.y * 0.6f, size.y * 0.4f), size.y * 0.22f,
              {1.0f, 0.8f, 0.2f, 1.0f}, TextAlign::left, false);
  }
  if (queue_.empty()) {
    return;
  }
  const FullScreenAd& ad = queue_.front().ad;
  Layout l = layout(width, height);
  p.rect({0.0f, 0.0f}, {w, h}, {0.02f, 0.02f, 0.05f, 0.92f});
  p.rounded_rect(l.card.min, l.card.max, 24.0f * dp, {0.98f, 0.97f, 0.93f, 1.0f});
  Vec2 banner_max(l.card.max.x, l.card.min.y + l.card.height() * 0.5f);
  p.rounded_rect(l.card.min, banner_max, 24.0f * dp, {0.36f, 0.2f, 0.75f, 1.0f});
  p.rect({l.card.min.x, banner_max.y - 24.0f * dp}, banner_max, {0.36f, 0.2f, 0.75f, 1.0f});
  draw_sprite(p, ad.rewarded ? "video" : "star",
              l.card.center() - Vec2(40.0f * dp, l.card.height() * 0.25f + 40.0f * dp),
              l.card.center() + Vec2(40.0f * dp, -l.card.height() * 0.25f + 40.0f * dp),
              {1.0f, 0.85f, 0.25f, 1.0f});
  float title = 30.0f * dp;
  p.text_in(ad.title, {l.card.min.x, banner_max.y + 8.0f * dp},
            {l.card.max.x, banner_max.y + 8.0f * dp + title * 1.4f}, title,
            {0.15f, 0.12f, 0.25f, 1.0f}, TextAlign::centre, false);
  // The body wraps inside the card, in the lines there is room for above the buttons.
  const std::string_view body = ad.body.empty() ? std::string_view("This is a test ad.") : ad.body;
  const float body_size = title * 0.6f;
  const float line_height = body_size * 1.25f;
  const float body_top = banner_max.y + title * 1.6f;
  const float room = l.card.width() - 32.0f * dp;
  const int most = std::max(1, static_cast<int>((l.single.min.y - body_top) / line_height));
  int drawn = 0;
  for_each_line(body, body_size, room, &p, [&](std::string_view line) {
    if (drawn < most) {
      const float y = body_top + line_height * static_cast<float>(drawn++);
      p.text_in(line, {l.card.min.x, y}, {l.card.max.x, y + line_height}, body_size,
                {0.35f, 0.33f, 0.4f, 1.0f}, TextAlign::centre, false);
    }
  });
  p.text_in(ad.network.empty() ? std::string("Test ad") : ad.network + " test ad",
            l.card.min + Vec2(16.0f * dp, 8.0f * dp), {l.card.max.x, l.card.min.y + 36.0f * dp},
            16.0f * dp, {1.0f, 1.0f, 1.0f, 0.85f}, TextAlign::left, false);
  if (ad.rewarded && counting_down()) {
    const int left = static_cast<int>(std::ceil(kRewardSeconds - queue_.front().watched_seconds));
    const std::string wait = "Reward in " + std::to_string(left) + " s";
    draw_sprite(p, "button", l.watch.min, l.watch.max, {0.45f, 0.45f, 0.5f, 1.0f});
    p.text_in(wait, l.watch.min, l.watch.max, l.watch.height() * 0.4f, {1, 1, 1, 1});
    draw_sprite(p, "button", l.skip.min, l.skip.max, {0.6f, 0.6f, 0.66f, 1.0f});
    p.text_in("Skip", l.skip.min, l.skip.max, l.skip.height() * 0.45f, {1, 1, 1, 1});
    // The countdown as a bar along the card's foot.
    const float done = static_cast<float>(queue_.front().watched_seconds / kRewardSeconds);
    Vec2 bar_min(l.card.min.x + 24.0f * dp, l.card.max.y - 10.0f * dp);
    Vec2 bar_max(l.card.max.x - 24.0f * dp, l.card.max.y - 6.0f * dp);
    p.rect(bar_min, bar_max, {0.8f, 0.8f, 0.84f, 1.0f});
    p.rect(bar_min, {bar_min.x + (bar_max.x - bar_min.x) * done, bar_max.y},
           {0.3f, 0.78f, 0.35f, 1.0f});
  } else if (ad.rewarded) {
    draw_sprite(p, "button", l.single.min, l.single.max, {0.3f, 0.78f, 0.35f, 1.0f});
    p.text_in("Reward granted: Close", l.single.min, l.single.max, l.single.height() * 0.36f,
              {1, 1, 1, 1});
  } else {
    draw_sprite(p, "button", l.single.min, l.single.max, {0.36f, 0.2f, 0.75f, 1.0f});
    p.text_in("Close", l.single.min, l.single.max, l.single.height() * 0.45f, {1, 1, 1, 1});
  }
  p.disc(l.close.center(), l.close.width() * 0.5f, {1.0f, 1.0f, 1.0f, 0.95f});
  draw_sprite(p, "close", l.close.min + Vec2(l.close.width() * 0.2f),
              l.close.max - Vec2(l.close.width() * 0.2f), {0.2f, 0.2f, 0.25f, 1.0f});
}

AdView::Layout AdView::layout(int width, int height) {
  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  float dp = std::min(w, h) / 400.0f;
  Layout l;
  Vec2 card(std::min(w * 0.8f, 560.0f * dp), std::min(h * 0.8f, 380.0f * dp));
  l.card = {Vec2(w, h) * 0.5f - card * 0.5f, Vec2(w, h) * 0.5f + card * 0.5f};
  float c = 44.0f * dp;
  l.close = {Vec2(w - c - 12.0f * dp, 12.0f * dp), Vec2(w - 12.0f * dp, 12.0f * dp + c)};
  Vec2 button(card.x * 0.34f, 50.0f * dp);
  float y = l.card.max.y - button.y - 18.0f * dp;
  float cx = (l.card.min.x + l.card.max.x) * 0.5f;
  l.watch = {Vec2(cx - button.x - 8.0f * dp, y), Vec2(cx - 8.0f * dp, y + button.y)};
  l.skip = {Vec2(cx + 8.0f * dp, y), Vec2(cx + 8.0f * dp + button.x, y + button.y)};
  l.single = {Vec2(cx - button.x * 0.5f, y), Vec2(cx + button.x * 0.5f, y + button.y)};
  return l;
}

Vec2 AdView::banner_pixels(const BannerArea& area, float w, float h) {
  const float dp = std::min(w, h) / 400.0f;
  Vec2 size = area.size * dp;
  if (area.full_width) {
    size.x = w;
  }
  // Too wide or too tall for this screen: the same shape, smaller.
  const float fit = std::min({1.0f, w / std::max(size.x, 1.0f), h / std::max(size.y, 1.0f)});
  return size * fit;
}

Vec2 AdView::banner_corner(BannerPlace where, Vec2 size, float w, float h) {
  float cx = (w - size.x) * 0.5f;
  float cy = (h - size.y) * 0.5f;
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
