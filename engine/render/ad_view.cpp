/*
 * Paints the ad surface's current state through a Painter: first the visible banners, then at most
 * one full-screen ad over them. It keeps nothing between frames. Positions of the card and its
 * buttons come from AdSurface::layout, while text sizes, margins and corner radii scale with the
 * shorter side of the window. What the front ad shows at its foot depends on whether it is
 * rewarded and whether its countdown still runs. Drawing order is stacking order, so later calls
 * cover earlier ones.
 */
#include "engine/render/ad_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ui_pass.hpp"
#include "engine/ui/text_layout.hpp"

namespace wb {

void draw_ads(const AdSurface& ads, Painter& p, int width, int height) {
  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  // A unit that follows the shorter side: 1280 by 720 gives 720 / 400 = 1.8 pixels, and turning
  // the window on its side leaves it unchanged.
  float dp = std::min(w, h) / 400.0f;
  for (const auto& [id, banner] : ads.banners()) {
    if (!banner.visible) {
      continue;
    }
    Vec2 size = AdSurface::banner_pixels(banner.area, w, h);
    Vec2 at = AdSurface::banner_corner(banner.area.place, size, w, h);
    p.rect(at, at + size, {0.13f, 0.13f, 0.16f, 0.96f});
    p.rect(at, at + Vec2(size.x, 2.0f), {1.0f, 0.8f, 0.2f, 1.0f});
    // One line across the banner: a label wider than the banner is drawn smaller to fit.
    float label = std::min(size.y * 0.38f, 26.0f * dp);
    const float room = size.x * 0.92f;
    // Text width grows in proportion to size, so one multiplication makes the label fit exactly.
    // On a banner 500 wide the room is 460; a label measuring 575 at size 20 is drawn at 20 * 460
    // / 575 = 16.
    if (float wide = p.text_width(banner.area.label, label); wide > room) {
      label *= room / wide;
    }
    p.text_in(banner.area.label, at, at + size, label, {1.0f, 1.0f, 1.0f, 0.95f});
    p.text_in("Ad", at + Vec2(4.0f, 4.0f), at + Vec2(size.y * 0.6f, size.y * 0.4f), size.y * 0.22f,
              {1.0f, 0.8f, 0.2f, 1.0f}, TextAlign::left, false);
  }
  const FullScreenAd* up = ads.front();
  if (!up) {
    return;
  }
  const FullScreenAd& ad = *up;
  const AdSurface::Layout l = AdSurface::layout(width, height);
  // Dims everything drawn so far, banners included, so the card stands out.
  p.rect({0.0f, 0.0f}, {w, h}, {0.02f, 0.02f, 0.05f, 0.92f});
  p.rounded_rect(l.card.min, l.card.max, 24.0f * dp, {0.98f, 0.97f, 0.93f, 1.0f});
  Vec2 banner_max(l.card.max.x, l.card.min.y + l.card.height() * 0.5f);
  // The card's upper half is its coloured header. It uses the card's own corner radius so the two
  // outlines coincide at the top.
  p.rounded_rect(l.card.min, banner_max, 24.0f * dp, {0.36f, 0.2f, 0.75f, 1.0f});
  // rounded_rect rounds all four corners, so a plain strip one radius high squares off the lower
  // two, where the header meets the card's body.
  p.rect({l.card.min.x, banner_max.y - 24.0f * dp}, banner_max, {0.36f, 0.2f, 0.75f, 1.0f});
  // An icon of 80 dp a side, centred a quarter of the card's height above its middle, which is the
  // middle of the header.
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
  // Room is measured down to the top of l.single, whichever buttons are drawn. With dp = 1 a line
  // is 22.5 high, so 100 pixels hold 4 lines. At least one line is drawn even when there is no
  // room.
  const int most = std::max(1, static_cast<int>((l.single.min.y - body_top) / line_height));
  int drawn = 0;
  // Lines past the limit are dropped without an ellipsis; `drawn` counts only the lines painted,
  // so it also gives the next line's position.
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
  if (ad.rewarded && ads.counting_down()) {
    // Rounded up, so 2.3 seconds left reads as 3 and the text does not reach 0 while any time
    // remains.
    const int left = static_cast<int>(std::ceil(AdSurface::kRewardSeconds - ads.watched_seconds()));
    const std::string wait = "Reward in " + std::to_string(left) + " s";
    draw_sprite(p, "button", l.watch.min, l.watch.max, {0.45f, 0.45f, 0.5f, 1.0f});
    p.text_in(wait, l.watch.min, l.watch.max, l.watch.height() * 0.4f, {1, 1, 1, 1});
    draw_sprite(p, "button", l.skip.min, l.skip.max, {0.6f, 0.6f, 0.66f, 1.0f});
    p.text_in("Skip", l.skip.min, l.skip.max, l.skip.height() * 0.45f, {1, 1, 1, 1});
    // The countdown as a bar along the card's foot.
    const float done = static_cast<float>(ads.watched_seconds() / AdSurface::kRewardSeconds);
    Vec2 bar_min(l.card.min.x + 24.0f * dp, l.card.max.y - 10.0f * dp);
    Vec2 bar_max(l.card.max.x - 24.0f * dp, l.card.max.y - 6.0f * dp);
    p.rect(bar_min, bar_max, {0.8f, 0.8f, 0.84f, 1.0f});
    // The filled part is laid over the grey track from the left, its width being the watched
    // fraction of the track.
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
  // Drawn last and in each of the three states, so nothing covers it. The icon is inset by a fifth
  // on each side: a 50 pixel button gets a disc of radius 25 and a cross 30 wide.
  p.disc(l.close.center(), l.close.width() * 0.5f, {1.0f, 1.0f, 1.0f, 0.95f});
  draw_sprite(p, "close", l.close.min + Vec2(l.close.width() * 0.2f),
              l.close.max - Vec2(l.close.width() * 0.2f), {0.2f, 0.2f, 0.25f, 1.0f});
}

}  // namespace wb
