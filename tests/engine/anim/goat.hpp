#pragma once
// A small animated creature for the clip tests: an object "Goat" with the children "Head"
// and "Body/Tail1", a ClipAnimation holding the clips below, and a world with the Animation
// system that runs at a fixed frame time.
//
//   idle, move, death  layer 0, loop, 1 s
//   attack             layer 11, once, 0.5 s
//   bitten             layer 12, once, 0.4 s
//
// Each clip moves "Head" to x = its own number (idle 1, move 2, death 3, attack 4,
// bitten 5) and holds it there; only idle also moves "Body/Tail1" (to y = 7).

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace wb::test {

inline constexpr double kDt = 1.0 / 16.0;

inline std::shared_ptr<const Clip> still_clip(const std::string& name, float length, WrapMode wrap,
                                              float head_x, bool moves_tail = false) {
  std::vector<Track> tracks;
  Track head;
  head.path = "Head";
  head.positions = {{0.0f, Vec3(head_x, 0, 0)}};
  tracks.push_back(head);
  if (moves_tail) {
    Track tail;
    tail.path = "Body/Tail1";
    tail.positions = {{0.0f, Vec3(0, 7, 0)}};
    tracks.push_back(tail);
  }
  return std::make_shared<Clip>(name, length, wrap, std::move(tracks));
}

struct Goat {
  World world;
  Object* goat = nullptr;
  Object* head = nullptr;
  Object* tail = nullptr;
  ClipAnimation* anim = nullptr;

  Goat() {
    world.add_system(std::make_unique<Animation>());
    goat = &world.create_object("Goat");
    head = &world.create_object("Head", goat);
    Object& body = world.create_object("Body", goat);
    tail = &world.create_object("Tail1", &body);
    anim = &goat->add<ClipAnimation>();
    anim->clips = {still_clip("idle", 1.0f, WrapMode::loop, 1.0f, true),
                   still_clip("move", 1.0f, WrapMode::loop, 2.0f),
                   still_clip("death", 1.0f, WrapMode::loop, 3.0f),
                   still_clip("attack", 0.5f, WrapMode::once, 4.0f),
                   still_clip("bitten", 0.4f, WrapMode::once, 5.0f)};
    world.awaken(*goat);
    anim->set_layer("attack", 11);
    anim->set_layer("bitten", 12);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.frame(kDt);
    }
  }
  float head_x() const { return head->transform().local_position().x; }
  float tail_y() const { return tail->transform().local_position().y; }
};

}  // namespace wb::test
