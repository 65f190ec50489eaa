#pragma once
// The scene's eye and light: Camera (projection, sky gradient, fog), DirectionalLight (the
// sun: its object's forward is the direction the light travels) and FollowCamera (a
// third-person camera that keeps its object behind and above a target).
//
// The renderer draws from the first live Camera it finds; without one it uses a default
// eye looking at the origin. Colours are RGB in 0..1.

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"

namespace wb {

class Camera : public Component {
  WB_TYPE(Camera)
 public:
  float field_of_view = 55.0f;  // degrees across the shorter side (vertical in landscape)
  float near_plane = 0.1f;      // metres
  float far_plane = 250.0f;
  Vec3 sky_top{0.33f, 0.62f, 0.95f};
  Vec3 sky_horizon{0.80f, 0.92f, 1.0f};  // also the fog colour
  float fog_start = 25.0f;               // metres from the eye where fog begins
  float fog_end = 110.0f;                // ... and where it hides everything
};

class World;

// The camera the renderer draws from: the world's first live one, or nullptr.
const Camera* live_camera(const World& world);

// How a camera sees from `eye` along the unit `forward`, on a screen `aspect` times as wide
// as it is tall: Y up, +Z forward, +X right (a left-handed space), and the field of view
// spanning the screen's shorter side, so that a portrait screen keeps the framing it has in
// landscape rather than zooming in. The renderer draws through it.
struct CameraView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
};
CameraView camera_view(const Camera& camera, const Vec3& eye, const Vec3& forward, float aspect);

// Where a world point shows on a screen of `screen` pixels (origin top left, y down) seen
// through `camera` from its object, as the renderer draws it (camera_view). nullopt when the
// point lies behind the eye. A point off the screen gives pixels outside 0..screen.
std::optional<Vec2> screen_point(const Camera& camera, const Vec3& world, Vec2 screen);

class DirectionalLight : public Component {
  WB_TYPE(DirectionalLight)
 public:
  Vec3 colour{1.0f, 0.96f, 0.88f};
  float intensity = 0.72f;
  Vec3 ambient_sky{0.46f, 0.50f, 0.60f};     // ambient from above
  Vec3 ambient_ground{0.30f, 0.27f, 0.24f};  // ambient from below
};

// Every after-frame step: places its object `distance` metres behind the target and
// `height` metres above it, easing there with `smoothing` (per second of real frame time; 0
// snaps), and looks at the point `look_height` above the target. Behind the target is
// along the target's forward, flattened onto the ground; with `trail` it is along the line
// from the target to where the camera stands, as a trailer is towed: the camera comes
// behind the way the target goes, while the target turns under it freely (so a stick that
// points where the target goes on the screen's terms does not chase its own camera round).
// The first step snaps behind the target's forward. A missing target leaves the object
// where it is.
class FollowCamera : public Component {
  WB_TYPE(FollowCamera)
 public:
  ObjectRef target;
  float distance = 6.0f;
  float height = 3.5f;
  float smoothing = 6.0f;
  float look_height = 1.0f;
  bool trail = false;

  void on_after_frame() override;
  // Jumps to the resting place behind the target now (after a teleport, a scene start).
  void snap();

 private:
  bool placed_ = false;
};

}  // namespace wb
