/*
 * Builds six icons from simple shapes and adds each to the book under the name scenes use.
 * Coordinates are centred on the origin with y growing downward, so the flame's tip at -0.9 is its
 * top.
 */
#include "game/state/icons.hpp"

#include <numbers>

namespace game {

void add_game_icons(wb::IconBook& book) {
  using namespace wb::icon;
  using wb::Vec2;
  constexpr float kPi = std::numbers::pi_v<float>;

  // A flame: a round body, a pointed top, a light heart.
  book.add("fire",
           {disc({0.0f, 0.25f}, 0.55f), triangle({-0.55f, 0.2f}, {0.0f, -0.9f}, {0.55f, 0.2f}),
            disc({0.0f, 0.38f}, 0.28f, 0.6f)});

  // Teeth: three above, three below, out of step.
  wb::Icon teeth;
  for (int i = 0; i < 3; ++i) {
    // Gives -0.55, 0 and 0.55. The lower teeth have their points at x + 0.27, about half a spacing
    // further right, so the rows interlock.
    const float x = (static_cast<float>(i) - 1.0f) * 0.55f;
    teeth.push_back(triangle({x - 0.25f, -0.6f}, {x + 0.25f, -0.6f}, {x, -0.05f}));
    teeth.push_back(triangle({x + 0.02f, 0.6f}, {x + 0.52f, 0.6f}, {x + 0.27f, 0.05f}));
  }
  book.add("bite", std::move(teeth));

  // Two chevrons pointing ahead.
  wb::Icon run;
  // The offset moves a whole chevron: the tips, at o + 0.2, land on -0.15 and 0.45.
  for (float o : {-0.35f, 0.25f}) {
    run.push_back(stroke({{o - 0.2f, -0.55f}, {o + 0.2f, 0.0f}, {o - 0.2f, 0.55f}}, 0.22f));
  }
  book.add("run", std::move(run));

  book.add("skull", {disc({0.0f, -0.15f}, 0.65f), rounded({-0.35f, 0.2f}, {0.35f, 0.75f}, 0.1f),
                     disc({-0.25f, -0.15f}, 0.17f, -0.8f), disc({0.25f, -0.15f}, 0.17f, -0.8f)});

  book.add("trophy", {pie({-0.6f, -1.2f}, {0.6f, 0.2f}, kPi * 0.5f, kPi),
                      rect({-0.6f, -0.75f}, {0.6f, -0.5f}), rect({-0.1f, 0.15f}, {0.1f, 0.55f}),
                      rounded({-0.45f, 0.5f}, {0.45f, 0.75f}, 0.08f)});

  // The basket narrows from 1.55 wide at the top to 1.05 at the bottom.
  book.add("cart", {quad({-0.75f, -0.5f}, {0.8f, -0.5f}, {0.55f, 0.25f}, {-0.5f, 0.25f}),
                    disc({-0.35f, 0.55f}, 0.16f), disc({0.35f, 0.55f}, 0.16f)});
}

}  // namespace game
