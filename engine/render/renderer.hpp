#pragma once
// The 3D pass: the sky gradient, every visible Model's parts lit by the scene's
// DirectionalLight, soft blob shadows under models that have one, distance fog, seen
// through the first live Camera (a FollowCamera moves it behind the player). Props that
// stand between that camera and the player are drawn as faded as the frame left them
// (engine/visual/view_fade.hpp). It reads the world and never writes it.
//
// draw_scene runs in three steps: choosing the view (camera, light, projection),
// collecting what to draw (opaque parts, see-through parts farthest first, shadows; what
// lies wholly outside the view is left out), then the passes (opaque, sky where nothing
// was drawn, shadows, see-through).
//
// Repeated props cost one draw call per batch: the opaque parts that share a GPU mesh (a
// shape at one size, or one part of a mesh asset) and a material are drawn together with
// instancing, each instance carrying its own matrices; the blob shadows are one instanced
// draw. A faded prop is see-through and drawn on its own, farthest first. Without
// instancing (set_instancing(false), or a context too old for it) every part and shadow is
// a draw call of its own, with the same picture.
//
// Main thread, with the window's GL context current. GPU buffers of each (shape, size)
// and pattern textures are made on first use and kept until the renderer goes.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/resolution_scale.hpp"
#include "engine/visual/mesh.hpp"

namespace wb {

class World;
class Camera;
class DirectionalLight;

// What the last draw_scene drew, and in how many draw calls.
struct RenderStats {
  int draw_calls = 0;     // every draw call of the pass: the sky, the parts, the shadows
  int parts = 0;          // mesh parts drawn, each in a draw call of its own or in a batch
  int batches = 0;        // instanced draw calls that drew more than one part
  int batched_parts = 0;  // the parts those batches drew
  int triangles = 0;
  int shadows = 0;
  int faded = 0;       // props drawn see-through because they stood between the eye and the player
  int culled = 0;      // parts and shadows left out, wholly outside the view
  float scale = 1.0f;  // of the window's width and height the scene was drawn at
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
  // The six planes of what the eye sees (normals inwards, unit length), from
  // view_projection.
  std::array<Vec4, 6> planes{};
  // False when the sphere lies wholly outside what the eye sees (it would draw no pixel).
  bool may_see(const Vec3& centre, float radius) const;
};

class Renderer {
 public:
  // nullptr with `error` set when a shader does not build.
  static std::unique_ptr<Renderer> create(bool es, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears and draws the world into the current framebuffer of width × height pixels. At a
  // resolution scale under 1 the scene is drawn into a smaller picture first and stretched
  // over the framebuffer; what is drawn afterwards (the UI) keeps every pixel.
  void draw_scene(const World& world, int width, int height);
  // The scale the scene is drawn at: fixed at 1 unless set. A following scale is fed the
  // time between draw_scene calls (one per presented frame).
  void set_resolution(ResolutionScale resolution) { resolution_ = resolution; }
  const RenderStats& stats() const { return stats_; }
  // Batches repeated parts into instanced draws (on when the context has instancing, as
  // OpenGL 3.3 and OpenGL ES 3.0 do). Off: one draw call per part and per shadow.
  void set_instancing(bool on) { instancing_ = on && instancing_supported_; }
  bool instancing() const { return instancing_; }
  // The view of the last draw_scene.
  const View& view() const { return view_; }

  // The framebuffer's pixels as RGBA, top row first.
  static std::vector<std::uint8_t> read_pixels(int width, int height);

 private:
  Renderer() = default;
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    float radius = 0.0f;      // of the sphere round the part's origin that holds every corner
    bool flat_faces = false;  // every face lies along one of the mesh's own axes (a box)
  };
  // What the object programs read of their matrices: the uniforms of the single draw, or
  // per-instance attributes of the batched one.
  enum class Matrices { uniform, per_instance };
  // How a look reads its pattern (the object programs' PATTERN): not at all, along the one
  // axis each flat face lies on, or blended over three.
  enum class Pattern { none = 0, one_plane = 1, three_planes = 3 };
  static Pattern pattern_for(const GpuMesh& mesh, const Material& material);
  // A pattern's place in the tables kept by Pattern (none, one_plane, three_planes): its
  // value is the shader's count of projections, not an index.
  static std::size_t slot(Pattern pattern) {
    return pattern == Pattern::three_planes ? 2 : static_cast<std::size_t>(pattern);
  }
  unsigned& object_program(Matrices matrices, Pattern pattern) {
    return object_programs_[static_cast<std::size_t>(matrices)][slot(pattern)];
  }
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

  // By Matrices, then Pattern (none, one_plane, three_planes).
  std::array<std::array<unsigned, 3>, 2> object_programs_{};
  unsigned sky_program_ = 0, shadow_program_ = 0, shadow_batch_program_ = 0, copy_program_ = 0;
  int copy_picture_uniform_ = -1;
  // The smaller picture the scene is drawn into below scale 1, made again when its size
  // changes.
  struct Target {
    unsigned framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
  };
  Target target_;
  ResolutionScale resolution_ = ResolutionScale::fixed(1.0f);
  std::chrono::steady_clock::time_point last_draw_{};
  // Binds a target of width × height (made or made again as needed); false when the driver
  // cannot make one, and the scene is drawn at full size.
  bool bind_target(int width, int height);
  void copy_target(int width, int height);
  // The program bound now, and which object programs have this frame's view and light.
  unsigned program_in_use_ = 0;
  std::array<std::array<bool, 3>, 2> frame_uniforms_set_{};
  bool instancing_supported_ = false;
  bool instancing_ = false;
  // Per-instance data of the frame's batches and shadows, one buffer each, refilled per frame.
  unsigned instance_buffer_ = 0, shadow_instance_buffer_ = 0;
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
    const GpuMesh* mesh;
    const Material* material;
    float opacity;  // 1: as the material says; less for a prop in the way
  };
  // Blob shadow: its disc's centre and width (the layout of a shadow instance).
  struct Shadow {
    Vec3 centre;
    float width;
  };
  // A batch's instance: the part's world matrix and its normal matrix.
  struct Instance {
    Mat4 model;
    glm::mat3 normal;
  };
  // Opaque parts sorted into batches: same mesh, same material.
  struct BatchEntry {
    const GpuMesh* mesh;
    const Material* material;
    std::size_t index;  // into opaque_: the order of the scene within a batch
  };
  // A run of batch_order_ drawn in one call; batches go in the order the scene gave
  // their first part.
  struct Batch {
    std::size_t first_part;    // the smallest opaque_ index in it
    std::size_t start, count;  // in batch_order_ and instances_
  };
  // Sets view_ and returns the look of the world's first live camera and light.
  Look choose_view(const World& world, int width, int height);
  // Fills the draw lists from the world's live, visible models.
  void collect(const World& world);
  void clear(const Look& look);
  void sky_pass(const Look& look);
  void opaque_pass(const Look& look);
  void shadow_pass(const Look& look);
  void see_through_pass(const Look& look);
  void use_object_program(const Look& look, Matrices matrices, Pattern pattern);
  void set_material(const Material& material, float opacity);
  void draw_part(const Look& look, const DrawPart& part);
  void draw_batches(const Look& look);
  void point_instances(std::size_t first_instance);

  // Per-frame lists kept between frames, so that a settled scene draws without allocating.
  std::vector<DrawPart> opaque_;
  std::vector<DrawPart> see_through_;
  std::vector<Shadow> shadows_;
  std::vector<BatchEntry> batch_order_;
  std::vector<Batch> batches_;
  std::vector<Instance> instances_;
  std::vector<Mat4> child_matrices_;
  std::vector<char> child_shown_;
  struct ObjectUniforms;
  struct Uniforms;
  std::unique_ptr<Uniforms> u_;
  const ObjectUniforms* object_uniforms_ = nullptr;  // of the object program in use
};

// Writes RGBA pixels (top row first) as a PNG file. False when the file cannot be written.
bool write_png(const std::filesystem::path& file, int width, int height,
               const std::vector<std::uint8_t>& rgba);

}  // namespace wb
