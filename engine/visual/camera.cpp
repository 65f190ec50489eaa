/*
 * Turns a camera's settings and a viewpoint into view and projection matrices, maps world points
 * to pixels through those same matrices, and moves a following camera's object after each frame.
 * Because screen_point goes through camera_view, a change to the projection there shifts the
 * picture and the points placed over it together. A follow step first works out a resting pose
 * from the target, then either jumps to it or eases towards it, and placed_ records that the first
 * jump has happened.
 */
#include "engine/visual/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace wb {

const TypeInfo& Camera::static_type() {
  static const TypeInfo info = describe<Camera>("Camera")
                                   .field("field_of_view", &Camera::field_of_view)
                                   .field("near", &Camera::near_plane)
                                   .field("far", &Camera::far_plane)
                                   .field("sky_top", &Camera::sky_top)
                                   .field("sky_horizon", &Camera::sky_horizon)
                                   .field("fog_start", &Camera::fog_start)
                                   .field("fog_end", &Camera::fog_end)
                                   .build();
  return info;
}

const Camera* live_camera(const World& world) {
  for (const Component* c : world.find_all<Camera>()) {
    if (c && c->live()) {
      return static_cast<const Camera*>(c);
    }
  }
  return nullptr;
}

CameraView camera_view(const Camera& camera, const Vec3& eye, const Vec3& forward, float aspect) {
  // Within about 2.6 degrees of straight up or down, world up is almost parallel to the view
  // direction and the look-at cross product would collapse, so another axis serves as up.
  const Vec3 up = std::abs(forward.y) > 0.999f ? kForward : kWorldUp;
  float fov = glm::radians(std::clamp(camera.field_of_view, 5.0f, 170.0f));
  // The projection takes a vertical angle, so a portrait screen needs a wider one to keep the set
  // angle across its width: 55 degrees at aspect 0.5 becomes about 92.
  if (aspect < 1.0f) {
    fov = 2.0f * std::atan(std::tan(fov * 0.5f) / aspect);
  }
  const float near_plane = std::max(camera.near_plane, 0.01f);
  // Equal planes would divide by zero in the projection, so far is kept at least 0.1 beyond near.
  const float far_plane = std::max(camera.far_plane, near_plane + 0.1f);
  return {glm::lookAtLH(eye, eye + forward, up),
          glm::perspectiveLH_NO(fov, aspect, near_plane, far_plane)};
}

std::optional<Vec2> screen_point(const Camera& camera, const Vec3& world, Vec2 screen) {
  // Written as negations so that NaN sizes are turned away along with zero and negative ones.
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) {
    return std::nullopt;
  }
  const Transform& eye = camera.object().transform();
  Vec3 forward = eye.forward();
  forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : kForward;
  const CameraView seen = camera_view(camera, eye.position(), forward, screen.x / screen.y);
  const Vec4 clip = seen.projection * seen.view * Vec4(world, 1.0f);
  // Here w is the depth in front of the eye: near zero the division below blows up, and a negative
  // w would mirror the point onto the screen.
  if (clip.w <= 1e-4f) {
    return std::nullopt;
  }
  const Vec3 ndc = Vec3(clip) / clip.w;
  return Vec2((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
}

const TypeInfo& DirectionalLight::static_type() {
  static const TypeInfo info = describe<DirectionalLight>("DirectionalLight")
                                   .field("colour", &DirectionalLight::colour)
                                   .field("intensity", &DirectionalLight::intensity)
                                   .field("ambient_sky", &DirectionalLight::ambient_sky)
                                   .field("ambient_ground", &DirectionalLight::ambient_ground)
                                   .build();
  return info;
}

const TypeInfo& FollowCamera::static_type() {
  static const TypeInfo info = describe<FollowCamera>("FollowCamera")
                                   .field("target", &FollowCamera::target)
                                   .field("distance", &FollowCamera::distance)
                                   .field("height", &FollowCamera::height)
                                   .field("smoothing", &FollowCamera::smoothing)
                                   .field("look_height", &FollowCamera::look_height)
                                   .field("trail", &FollowCamera::trail)
                                   .op("snap", &FollowCamera::snap)
                                   .build();
  return info;
}

namespace {

struct Pose {
  Vec3 eye;
  Vec3 focus;
};

// The way from the target to the camera on the ground: behind the target's forward, or
// (trailing) towards where the camera stands.
Vec3 behind(const Object& target, const Vec3& eye, bool trail) {
  Vec3 back = trail ? eye - target.transform().position() : -target.transform().forward();
  back.y = 0.0f;
  float length = glm::length(back);
  if (length > 1e-4f) {
    return back / length;
  }
  // Reached when a trailing camera stands right above or below the target, or when the target
  // faces straight up or down; the last resort is a fixed world direction.
  Vec3 forward = target.transform().forward();
  forward.y = 0.0f;
  length = glm::length(forward);
  return length > 1e-4f ? -forward / length : -kForward;
}

// `back` must be level and of unit length, so that `distance` is measured along the ground: 6
// behind and 3.5 above leaves the eye about 6.9 from the target.
Pose resting_pose(const Object& target, const Vec3& back, float distance, float height,
                  float look_height) {
  Vec3 at = target.transform().position();
  return {at + back * distance + Vec3(0.0f, height, 0.0f), at + Vec3(0.0f, look_height, 0.0f)};
}

}  // namespace

void FollowCamera::snap() {
  Object* t = target.get();
  if (!t) {
    return;
  }
  // Trailing is off here whatever `trail` says, so the zero eye passed to behind is not read.
  Pose pose = resting_pose(*t, behind(*t, Vec3(0.0f), false), distance, height, look_height);
  object().transform().set_position(pose.eye);
  object().transform().set_rotation(look_rotation(pose.focus - pose.eye));
  placed_ = true;
}

void FollowCamera::on_after_frame() {
  Object* t = target.get();
  if (!t) {
    return;
  }
  // Only a snap that found its target sets placed_, so a target that turns up late still gets a
  // jump first.
  if (!placed_) {
    snap();
    return;
  }
  Transform& own = object().transform();
  Pose pose = resting_pose(*t, behind(*t, own.position(), trail), distance, height, look_height);
  float dt = world().time().real_frame_time();
  // Exponential easing covers the same share of the gap per second at different frame rates:
  // smoothing 6 at 1/60 s moves about 9.5% of the way.
  float blend = smoothing > 0.0f ? 1.0f - std::exp(-smoothing * dt) : 1.0f;
  Vec3 eye = lerp_clamped(own.position(), pose.eye, blend);
  own.set_position(eye);
  // Aims from the eased eye, not the resting one, so the look point stays centred while the camera
  // catches up.
  own.set_rotation(look_rotation(pose.focus - eye));
}

}  // namespace wb
