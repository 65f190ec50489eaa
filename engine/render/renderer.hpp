#pragma once
// The 3D pass: the sky gradient, every visible Model's parts lit by the scene's
// DirectionalLight, soft blob shadows under models that have one, distance fog, seen
// through the first live Camera (a FollowCamera moves it behind the player). Props that
// stand between that camera and the player are drawn as faded as the frame left them
// (engine/visual/view_fade.hpp). It reads the world and never writes it.
//
// draw_scene runs in three steps: choosing the view (camera, light, projection),
// collecting what to draw (opaque parts, see-through parts farthest first, shadows), then
// the passes (sky, opaque, shadows, see-through).
//
// Main thread, with the window's GL context current. GPU buffers of each (shape, size)
// and pattern textures are made on first use and kept until the renderer goes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/visual/mesh.hpp"

namespace wb {

class World;
class Camera;
class DirectionalLight;

struct RenderStats {
  int draws = 0;
  int triangles = 0;
  int shadows = 0;
  int faded = 0;  // props drawn see-through because they stood between the eye and the player
};

// Where the eye is and how it projects, for the 3D pass and for placing world-space UI.
struct View {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 view_projection{1.0f};
  Vec3 eye{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};  // the eye's right, in the world
  // Window pixel (origin top left) of a world point; false when it lies behind the eye.
  bool to_screen(const Vec3& world, int width, int height, Vec2& out) const;
};

class Renderer {
 public:
  // nullptr with `error` set when a shader does not build.
  static std::unique_ptr<Renderer> create(bool es, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears and draws the world into the current framebuffer of width × height pixels.
  void draw_scene(const World& world, int width, int height);
  const RenderStats& stats() const { return stats_; }
  // The view of the last draw_scene.
  const View& view() const { return view_; }

  // The framebuffer's pixels as RGBA, top row first.
  static std::vector<std::uint8_t> read_pixels(int width, int height);

 private:
  Renderer() = default;
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct MeshKey {
    int shape;
    int x, y, z;  // size in tenths of millimetres
    bool operator==(const MeshKey&) const = default;
  };
  struct MeshKeyHash {
    std::size_t operator()(const MeshKey& k) const;
  };
  const GpuMesh& mesh_for(Shape shape, const Vec3& size);
  // A triangles part's buffers, made once per part of a mesh asset that is still alive.
  const GpuMesh& mesh_for(const std::shared_ptr<const Mesh>& mesh, const MeshPart& part);
  unsigned pattern_texture(const std::string& name);

  unsigned object_program_ = 0, sky_program_ = 0, shadow_program_ = 0;
  unsigned empty_vao_ = 0;
  GpuMesh shadow_quad_;
  std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> meshes_;
  struct OwnMesh {
    std::weak_ptr<const Mesh> owner;
    GpuMesh gpu;
  };
  std::unordered_map<const MeshPart*, OwnMesh> own_meshes_;
  std::unordered_map<std::string, unsigned> patterns_;
  unsigned blank_pattern_ = 0;
  View view_;
  RenderStats stats_;
  bool reported_gl_error_ = false;
  // What the chosen camera and light make of the scene.
  struct Look {
    const Camera* camera = nullptr;
    const DirectionalLight* light = nullptr;
    Vec3 light_direction{0.0f, -1.0f, 0.0f};
    Vec3 light_colour{1.0f};
    Vec2 fog_range{0.0f};
  };
  // One mesh part to draw, at its world matrix.
  struct DrawPart {
    Mat4 matrix;
    std::shared_ptr<const Mesh> owner;
    const MeshPart* part;
    const Material* material;
    float opacity;  // 1: as the material says; less for a prop in the way
  };
  struct Shadow {
    Vec3 at;
    float radius;
  };
  // Sets view_ and returns the look of the world's first live camera and light.
  Look choose_view(const World& world, int width, int height);
  // Fills the draw lists from the world's live, visible models.
  void collect(const World& world);
  void sky_pass(const Look& look);
  void opaque_pass(const Look& look);
  void shadow_pass(const Look& look);
  void see_through_pass(const Look& look);
  void use_object_program(const Look& look);
  void draw_part(const DrawPart& part);

  // Per-frame lists kept between frames, so that a settled scene draws without allocating.
  std::vector<DrawPart> opaque_;
  std::vector<DrawPart> see_through_;
  std::vector<Shadow> shadows_;
  std::vector<Mat4> child_matrices_;
  std::vector<char> child_shown_;
  struct Uniforms;
  std::unique_ptr<Uniforms> u_;
};

// Writes RGBA pixels (top row first) as a PNG file. False when the file cannot be written.
bool write_png(const std::filesystem::path& file, int width, int height,
               const std::vector<std::uint8_t>& rgba);

}  // namespace wb
