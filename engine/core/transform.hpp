#pragma once
// Position, rotation and scale of a scene object, relative to its parent.

#include <cstdint>

#include "engine/core/math.hpp"

namespace wb {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p);
  void set_local_rotation(const Quat& r);
  void set_local_scale(const Vec3& s);

  Vec3 position() const;
  Quat rotation() const;
  // Product of the scales up the chain (ignores the shear a rotated parent may add).
  Vec3 lossy_scale() const;
  void set_position(const Vec3& p);
  void set_rotation(const Quat& r);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kWorldUp; }
  Vec3 right() const { return rotation() * kRight; }

  // Local-to-world matrix.
  Mat4 world_matrix() const;
  // Moves along the object's own axes: translate(v) adds rotation() * v to the position.
  void translate_local(const Vec3& v);

  // Whether this object, or one below it, is mirrored (World::mirror).
  bool mirrored() const { return mirrored_below_ > 0; }

  // Bumped whenever this transform or one of its ancestors changes; engine systems
  // compare it to see whether a body or a mesh must follow (many times a frame, so it is
  // inlined).
  std::uint64_t version() const {
    std::uint64_t v = own_version_;
    for (const Transform* p = parent_; p; p = p->parent_) {
      v = p->own_version_ > v ? p->own_version_ : v;
    }
    return v;
  }

 private:
  friend class Object;
  friend class World;
  void touched();

  Object& owner_;
  const Transform* parent_ = nullptr;  // the parent object's, kept by Object and World
  // Marks of World::mirror on this object and below it: its moves are heard while above 0.
  std::uint32_t mirrored_below_ = 0;
  Vec3 local_position_{0.0f};
  Quat local_rotation_ = identity_rotation();
  Vec3 local_scale_{1.0f};
  std::uint64_t own_version_ = 1;
};

}  // namespace wb
