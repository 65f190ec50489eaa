/*
 * Builds the vertices and triangle indices of simple solids around the origin, and of loose
 * triangles. make_shape hands a shape and size to one builder; the round ones lay down rings of
 * vertices from top to bottom and let connect_rings stitch neighbouring rings together, with
 * add_cap closing flat ends. Faces that meet at a sharp edge have their own vertices there,
 * because a vertex holds one normal. The round builders divide by the size, so its components must
 * not be zero.
 */
#include "engine/render/primitives.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wb {

namespace {

constexpr int kSlices = 18;  // around the y axis
constexpr int kStacks = 10;  // pole to pole

void add_quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // Splits the quad along a to c; the corners must go round in order, and both triangles keep that
  // direction.
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

std::uint32_t add_vertex(MeshData& m, const Vec3& p, const Vec3& n) {
  m.vertices.push_back({p, glm::normalize(n)});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

MeshData make_box(const Vec3& size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  // Each face: normal, and two axes spanning it (u × v = normal).
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // The cross product with up would be zero on the top and bottom faces, so these take x
    // instead.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
    Vec3 v = glm::cross(n, u);
    // Scaling by h per axis puts the corner on the box: for size (2, 4, 6), the +x face's first
    // corner is (1, -1, 1) * (1, 2, 3) = (1, -2, 3).
    auto corner = [&](float su, float sv) { return (n + u * su + v * sv) * h; };
    std::uint32_t a = add_vertex(m, corner(-1, -1), n);
    std::uint32_t b = add_vertex(m, corner(1, -1), n);
    std::uint32_t c = add_vertex(m, corner(1, 1), n);
    std::uint32_t d = add_vertex(m, corner(-1, 1), n);
    add_quad(m, a, b, c, d);
  }
  return m;
}

// Rings of a surface of revolution: ring i has kSlices + 1 vertices (the seam repeats).
void connect_rings(MeshData& m, std::uint32_t first, int rings) {
  // One more than the slices, so j + 1 is valid at the seam without wrapping back to 0.
  const std::uint32_t row = kSlices + 1;
  for (int i = 0; i + 1 < rings; ++i) {
    for (int j = 0; j < kSlices; ++j) {
      std::uint32_t a = first + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
      std::uint32_t b = a + row;
      // Ring i is above ring i + 1; wind counter-clockwise seen from outside.
      add_quad(m, a, a + 1, b + 1, b);
    }
  }
}

float angle_of(int j) {
  return 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kSlices;
}

MeshData make_sphere(const Vec3& size) {
  MeshData m;
  Vec3 r = size * 0.5f;
  for (int i = 0; i <= kStacks; ++i) {
    float phi = std::numbers::pi_v<float> * static_cast<float>(i) / kStacks;  // 0 at the top
    for (int j = 0; j <= kSlices; ++j) {
      float theta = angle_of(j);
      Vec3 unit(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      // An ellipsoid's normal divides by the radii where its position multiplies: with r = (2, 1,
      // 1) the surface is flatter on top, and the normal leans towards y.
      add_vertex(m, unit * r, unit / r);
    }
  }
  connect_rings(m, 0, kStacks + 1);
  return m;
}

MeshData make_capsule(const Vec3& size) {
  MeshData m;
  float radius = std::min(size.x, size.z) * 0.5f;
  // Size (1, 2, 0.6) gives radius 0.3, half_body 0.7 and a stretch of 1.67 along x. When the
  // height is below both widths, half_body is 0 and the radius shrinks to half the height, leaving
  // a squashed ball.
  float half_body = std::max(size.y * 0.5f - radius, 0.0f);
  radius = std::min(radius, size.y * 0.5f);
  Vec3 stretch(size.x * 0.5f / radius, 1.0f, size.z * 0.5f / radius);
  const int cap_stacks = kStacks / 2;
  int rings = 0;
  for (int half = 0; half < 2; ++half) {
    // Both halves include the ring at the equator, one at +half_body and one at -half_body; the
    // strip between the two is the straight body.
    for (int i = 0; i <= cap_stacks; ++i) {
      float phi = std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / cap_stacks +
                  (half ? std::numbers::pi_v<float> * 0.5f : 0.0f);
      float offset = half ? -half_body : half_body;
      for (int j = 0; j <= kSlices; ++j) {
        float theta = angle_of(j);
        Vec3 unit(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
        Vec3 p = unit * radius * stretch + Vec3(0, offset, 0);
        add_vertex(m, p, unit / stretch);
      }
      ++rings;
    }
  }
  connect_rings(m, 0, rings);
  return m;
}

// A disc at height y facing up (+1) or down (-1) with radii rx, rz.
void add_cap(MeshData& m, float y, float rx, float rz, float facing) {
  Vec3 n(0, facing, 0);
  std::uint32_t centre = add_vertex(m, Vec3(0, y, 0), n);
  std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
  for (int j = 0; j <= kSlices; ++j) {
    float theta = angle_of(j);
    add_vertex(m, Vec3(std::sin(theta) * rx, y, std::cos(theta) * rz), n);
  }
  for (int j = 0; j < kSlices; ++j) {
    std::uint32_t a = first + static_cast<std::uint32_t>(j);
    if (facing > 0) {
      m.indices.insert(m.indices.end(), {centre, a, a + 1});
    } else {
      m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
  }
}

MeshData make_cylinder(const Vec3& size, bool cone) {
  MeshData m;
  float rx = size.x * 0.5f;
  float rz = size.z * 0.5f;
  float hy = size.y * 0.5f;
  // The side's normal leans up on a cone by the slope of its side.
  float lean = cone ? std::min(rx, rz) / size.y : 0.0f;
  std::uint32_t first = 0;
  for (int ring = 0; ring < 2; ++ring) {
    float y = ring == 0 ? hy : -hy;
    // A cone's top ring shrinks to the tip but keeps its vertices, since each needs its own
    // normal.
    float scale = (cone && ring == 0) ? 0.0f : 1.0f;
    for (int j = 0; j <= kSlices; ++j) {
      float theta = angle_of(j);
      Vec3 dir(std::sin(theta), 0, std::cos(theta));
      // On a cone the y part comes to 1 / size.y: for radii 1 and height 2 the normal is (dir.x,
      // 0.5, dir.z) before scaling, square to a side that goes out 1 as it drops 2.
      Vec3 n(dir.x / rx, lean / std::min(rx, rz), dir.z / rz);
      add_vertex(m, Vec3(dir.x * rx * scale, y, dir.z * rz * scale), n);
    }
  }
  connect_rings(m, first, 2);
  if (!cone) {
    add_cap(m, hy, rx, rz, 1.0f);
  }
  add_cap(m, -hy, rx, rz, -1.0f);
  return m;
}

MeshData make_plane(const Vec3& size) {
  MeshData m;
  Vec3 n(0, 1, 0);
  float hx = size.x * 0.5f;
  float hz = size.z * 0.5f;
  std::uint32_t a = add_vertex(m, Vec3(-hx, 0, hz), n);
  std::uint32_t b = add_vertex(m, Vec3(hx, 0, hz), n);
  std::uint32_t c = add_vertex(m, Vec3(hx, 0, -hz), n);
  std::uint32_t d = add_vertex(m, Vec3(-hx, 0, -hz), n);
  add_quad(m, a, b, c, d);
  return m;
}

}  // namespace

MeshData make_shape(Shape shape, const Vec3& size) {
  switch (shape) {
    case Shape::box:
      return make_box(size);
    case Shape::sphere:
      return make_sphere(size);
    case Shape::capsule:
      return make_capsule(size);
    case Shape::cylinder:
      return make_cylinder(size, false);
    case Shape::cone:
      return make_cylinder(size, true);
    case Shape::plane:
      return make_plane(size);
    case Shape::triangles:
      return {};
  }
  return {};
}

MeshData make_triangles(const MeshPart& part) {
  MeshData m;
  for (const auto& t : part.triangles) {
    // A triangle that points past the part's points is dropped rather than read out of bounds.
    if (t[0] >= part.points.size() || t[1] >= part.points.size() || t[2] >= part.points.size()) {
      continue;
    }
    const Vec3& a = part.points[t[0]];
    const Vec3& b = part.points[t[1]];
    const Vec3& c = part.points[t[2]];
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) {
      continue;  // a degenerate triangle shows nothing
    }
    auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3* p : {&a, &b, &c}) {
      m.vertices.push_back({*p, glm::normalize(n)});
    }
    m.indices.insert(m.indices.end(), {first, first + 1, first + 2});
  }
  return m;
}

}  // namespace wb
