#pragma once
// The window's picture of the world's ads (engine/platform/ad_surface.hpp), drawn over the
// scene and the UI; it only reads them. A full-screen test ad shows a card with its title,
// body and network, a close button in the top right corner and its buttons where the
// surface's layout puts them (a rewarded ad's countdown and Skip, then "Reward granted:
// Close"; an interstitial's Close). Banners are drawn at their place and size. Main thread
// only.

#include "engine/platform/ad_surface.hpp"
#include "engine/render/painter.hpp"

namespace wb {

void draw_ads(const AdSurface& ads, Painter& painter, int width, int height);

}  // namespace wb
