/*
 * Draws one frame of a world through OpenGL, seen from its first live camera. draw_scene chooses
 * the view and light, collects the visible model parts and blob shadows into lists, then runs the
 * passes in an order they depend on: opaque parts, sky, shadows, see-through parts, and last a
 * stretch to the window if the scene was drawn smaller. Meshes and pattern textures are built on
 * first use and kept in caches until the renderer is destroyed. Opaque parts go out as instanced
 * batches where the context allows it, otherwise one by one, from the same shader bodies. The
 * passes share the view, the lists and a record of the program in use, and need the GL context
 * current.
 */
#include "engine/render/renderer.hpp"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/patterns.hpp"
#include "engine/render/primitives.hpp"
#include "engine/visual/camera.hpp"
#include "engine/visual/model.hpp"
#include "engine/visual/view_fade.hpp"
#include "gpu.hpp"

namespace wb {

namespace {

// The object vertex shader's matrices: uniforms for a part drawn on its own, per-instance
// attributes (a mat4 takes locations 2 to 5, a mat3 6 to 8) for a batch.
constexpr std::string_view kSingleMatrices = R"(
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
#define MODEL_MATRIX u_model
#define NORMAL_MATRIX u_normal_matrix
)";

// Defines the same two macros as the uniform variant, so the shared vertex body compiles with
// either. The locations must agree with those point_instances sets up: four columns from 2, three
// from 6.
constexpr std::string_view kInstanceMatrices = R"(
layout(location = 2) in mat4 a_model;
layout(location = 6) in mat3 a_normal_matrix;
#define MODEL_MATRIX a_model
#define NORMAL_MATRIX a_normal_matrix
)";

// The object programs come in three kinds of pattern (PATTERN 0: none; 1: one projection,
// for parts whose faces all lie along their own axes, boxes and planes, where the other two
// of the three would weigh nothing; 3: blended over three projections), so that a pixel
// reads the pattern texture only as often as its look needs. The light that depends on the
// normal alone (the hemisphere's ambient and the wrapped sunlight) is worked out per
// vertex: it does not change across a flat face and changes slowly across a round one. The
// highlight, the rim and the fog, which follow the eye, stay per pixel.
constexpr std::string_view kObjectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_view_projection;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_eye;
uniform float u_pattern_scale;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_diffuse;
#if PATTERN == 1
out vec2 v_pattern_at;
#elif PATTERN == 3
out vec3 v_local;
out vec3 v_local_normal;
#endif
void main() {
  vec4 world = MODEL_MATRIX * vec4(a_position, 1.0);
  v_world = world.xyz;
  vec3 n = normalize(NORMAL_MATRIX * a_normal);
  if (dot(n, u_eye - world.xyz) < 0.0) {
    n = -n;
  }
  v_normal = n;
  float wrap = clamp((dot(n, -u_light_direction) + 0.35) / 1.35, 0.0, 1.0);
  v_diffuse = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5) + u_light_colour * wrap;
#if PATTERN == 1
  vec3 w = abs(a_normal);
  vec3 p = a_position * u_pattern_scale;
  v_pattern_at = w.x >= w.y && w.x >= w.z ? p.zy : (w.y >= w.z ? p.xz : p.xy);
#elif PATTERN == 3
  v_local = a_position;
  v_local_normal = a_normal;
#endif
  gl_Position = u_view_projection * world;
}
)";

// The highlight's exponent and strength both grow with shininess: 0 gives no highlight, 0.5 gives
// exponent 33 at half strength. The three projection weights are divided by their sum, so the
// blended pattern stays within the texture's own range. An unlit material skips the light but
// still gets its emissive colour and the fog. Fog follows a smooth curve between the two
// distances: a quarter of the way in, it covers 0.0625 × 2.5, about 16 percent.
constexpr std::string_view kObjectFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_diffuse;
#if PATTERN == 1
in vec2 v_pattern_at;
#elif PATTERN == 3
in vec3 v_local;
in vec3 v_local_normal;
#endif
uniform vec4 u_colour;
uniform vec4 u_pattern_colour;
uniform float u_pattern_scale;
uniform sampler2D u_pattern;
uniform vec3 u_emissive;
uniform float u_shininess;
uniform float u_unlit;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient_sky;
uniform vec3 u_eye;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;
out vec4 o_colour;

float pattern() {
#if PATTERN == 1
  return texture(u_pattern, v_pattern_at).r;
#elif PATTERN == 3
  vec3 w = abs(normalize(v_local_normal));
  w = w / max(w.x + w.y + w.z, 0.0001);
  vec3 p = v_local * u_pattern_scale;
  return texture(u_pattern, p.zy).r * w.x + texture(u_pattern, p.xz).r * w.y +
         texture(u_pattern, p.xy).r * w.z;
#else
  return 0.0;
#endif
}

void main() {
  vec3 base = u_colour.rgb;
#if PATTERN != 0
  base = mix(base, u_pattern_colour.rgb, pattern() * u_pattern_colour.a);
#endif
  vec3 n = normalize(v_normal);
  vec3 to_eye = u_eye - v_world;
  float d = length(to_eye);
  to_eye /= max(d, 0.0001);
  vec3 to_light = -u_light_direction;
  vec3 half_way = normalize(to_light + to_eye);
  float highlight = pow(max(dot(n, half_way), 0.0), mix(6.0, 60.0, u_shininess)) * u_shininess;
  float edge = 1.0 - max(dot(n, to_eye), 0.0);
  float rim = edge * edge * edge * 0.22;
  vec3 lit = base * v_diffuse + u_light_colour * highlight * 0.6 + rim * u_ambient_sky;
  lit = mix(lit, base, u_unlit) + u_emissive;
  float fog = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  o_colour = vec4(mix(lit, u_fog_colour, fog * fog * (3.0 - 2.0 * fog)), u_colour.a);
}
)";

// One triangle made from gl_VertexID, with no vertex buffer: ids 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3), which covers the whole screen. With z equal to w the depth comes out as exactly 1,
// the cleared value, so the pass must test with GL_LEQUAL.
constexpr std::string_view kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

// Unprojects the pixel on the near and far planes and takes the direction between the two points,
// so the eye's position isn't needed. Directions below the horizon clamp to the horizon colour.
// The power 0.55 brings the top colour in early: at a height of 0.25 the mix is already about
// 0.47. The sun is a tight disc (power 400) with a wide faint glow (power 12).
constexpr std::string_view kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
out vec4 o_colour;
void main() {
  vec4 near_point = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
  vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 colour = mix(u_sky_horizon, u_sky_top, pow(up, 0.55));
  float sun = max(dot(dir, -u_light_direction), 0.0);
  colour += u_light_colour * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
  o_colour = vec4(colour, 1.0);
}
)";

// The quad's corners lie at ±0.5, so doubling them gives a v_uv of ±1 at the edges whatever width
// the model matrix adds.
constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec3 v_world;
void main() {
  v_uv = a_position.xz * 2.0;
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  gl_Position = u_view_projection * world;
}
)";

// The blob shadows in one draw: each instance is the disc's centre (xyz) and width (w).
constexpr std::string_view kShadowBatchVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_shadow;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec3 v_world;
void main() {
  v_uv = a_position.xz * 2.0;
  vec4 world = vec4(a_position * vec3(a_shadow.w, 1.0, a_shadow.w) + a_shadow.xyz, 1.0);
  v_world = world.xyz;
  gl_Position = u_view_projection * world;
}
)";

// Where a blob shadow's disc lies: just above the ground under the model.
constexpr float kShadowLift = 0.03f;
// Alpha at the middle of a disc before the fog thins it; kShadowFragment lets it fall to 0 at the
// rim.
constexpr float kShadowOpacity = 0.42f;

// Full strength out to a quarter of the radius, then a smooth fall to nothing at r = 1; halfway,
// at r = 0.625, half the opacity is left. The quad's corners reach r = 1.41 and stay clear, which
// makes the square look round. Fog lowers the alpha instead of tinting the colour, because the
// ground beneath has already been fogged.
constexpr std::string_view kShadowFragment = R"(
in vec2 v_uv;
in vec3 v_world;
uniform float u_opacity;
uniform vec3 u_eye;
uniform vec2 u_fog_range;
out vec4 o_colour;
void main() {
  float r = length(v_uv);
  float a = (1.0 - smoothstep(0.25, 1.0, r)) * u_opacity;
  float d = length(v_world - u_eye);
  float fog = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  o_colour = vec4(0.05, 0.06, 0.12, a * (1.0 - fog));
}
)";

// The scene drawn at a smaller scale, stretched over the window (linear filtering).
constexpr std::string_view kCopyVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Writes alpha as 1 whatever the scene's picture holds, so the window receives an opaque image.
constexpr std::string_view kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 o_colour;
void main() {
  o_colour = vec4(texture(u_picture, v_uv).rgb, 1.0);
}
)";

// Dividing a zero vector by its length would spread NaN into the view and light. A vector shorter
// than 1e-5 gives the fallback instead, and so does one whose length is NaN, since the comparison
// then fails.
Vec3 safe_normal(const Vec3& v, const Vec3& fallback) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : fallback;
}

// Creates the buffers and the vertex array and hands their names back through the references; the
// caller keeps them, sets the index count and must delete them later. Attributes 0 and 1 are the
// position and normal locations the object and shadow shaders declare.
void upload(const MeshData& data, unsigned& vao, unsigned& vbo, unsigned& ibo, float& radius) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // The index buffer binding is recorded in the bound vertex array, so this must come before the
  // array is unbound. The draws then need only the vertex array to find their indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  // Measured from the part's own origin, not from the middle of its vertices, because culling uses
  // the matrix's translation as the sphere's centre. A 2 × 2 × 2 box centred there gives about
  // 1.73; a mesh without vertices gives 0.
  radius = 0.0f;
  for (const MeshVertex& v : data.vertices) {
    radius = std::max(radius, glm::length(v.position));
  }
}

}  // namespace

// Uniform locations belong to one linked program, so each combination of matrix source and pattern
// kind has its own set. A uniform that a variant doesn't use has location -1, and setting it does
// nothing.
struct Renderer::ObjectUniforms {
  int model, normal_matrix, view_projection, colour, pattern_colour, pattern_scale, pattern,
      emissive, shininess, unlit, light_direction, light_colour, ambient_sky, ambient_ground, eye,
      fog_colour, fog_range;
};

// Filled once at the end of create, after the programs are linked, and read by the passes from
// then on.
struct Renderer::Uniforms {
  // By Matrices, then Pattern.
  std::array<std::array<ObjectUniforms, 3>, 2> object;
  // Sky program.
  int sky_inverse, sky_top, sky_horizon, sky_light_direction, sky_light_colour;
  // Shadow programs.
  int shadow_model, shadow_view_projection, shadow_opacity, shadow_eye, shadow_fog_range;
  // The batch program has no model matrix to set: it places each disc from its instance attribute.
  int shadow_batch_view_projection, shadow_batch_opacity, shadow_batch_eye, shadow_batch_fog_range;
};

// Maps a world point to pixels with the origin at the top left and y downwards. In an 800 × 600
// window, normalised (0.5, 0.5) becomes (600, 150). Where w isn't clearly positive the division
// would blow up or mirror the point, so the result is false and `out` is left untouched. A point
// beyond the window's sides still gives true, with coordinates outside the window.
bool View::to_screen(const Vec3& world, int width, int height, Vec2& out) const {
  Vec4 clip = view_projection * Vec4(world, 1.0f);
  if (clip.w <= 1e-4f) {
    return false;
  }
  Vec3 ndc = Vec3(clip) / clip.w;
  out = Vec2((ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
             (0.5f - ndc.y * 0.5f) * static_cast<float>(height));
  return true;
}

// Rejects a sphere when it lies wholly behind one of the planes. The test errs towards keeping: a
// sphere near a corner of the view may pass though nothing of it shows. The planes must have unit
// normals, as choose_view leaves them, since the radius is compared as a distance: at 1.5 behind a
// plane, radius 2 stays and radius 1 goes.
bool View::may_see(const Vec3& centre, float radius) const {
  for (const Vec4& plane : planes) {
    if (glm::dot(Vec3(plane), centre) + plane.w < -radius) {
      return false;
    }
  }
  return true;
}

// Mixes in one size after another, so the same numbers in another order usually hash differently.
// Going through unsigned keeps a negative value from being sign-extended when it widens to size_t.
std::size_t Renderer::MeshKeyHash::operator()(const MeshKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.shape);
  for (int v : {k.x, k.y, k.z}) {
    h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
  }
  return h;
}

// Needs a current GL context. A failure in any of the part-by-part, sky, shadow or copy programs
// gives null with `error` set, and the partly built renderer is destroyed on the way out. A
// failure among the batch programs only turns instancing off.
std::unique_ptr<Renderer> Renderer::create(bool es, std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  // Instanced arrays are core in both dialects the window opens (OpenGL 3.3, OpenGL ES
  // 3.0); an older context, or batch shaders the driver refuses, draws part by part.
  r->instancing_supported_ = gpu::context_version() >= (es ? 30 : 33);
  // Kept apart from `error`, so that a refused batch shader leaves no message there when the
  // renderer is in fact usable.
  std::string batch_error;
  // The enumerators' own numbers go into the PATTERN define and are compared with 0, 1 and 3 in
  // the shaders, so renumbering them would change which code is compiled. Array positions go
  // through slot() instead.
  for (Pattern pattern : {Pattern::none, Pattern::one_plane, Pattern::three_planes}) {
    const std::string defines =
        "#define PATTERN " + std::to_string(static_cast<int>(pattern)) + "\n";
    const std::string fragment = defines + std::string(kObjectFragment);
    unsigned& single = r->object_program(Matrices::uniform, pattern);
    // The order matters: the pattern define and the matrix macros must stand before the body that
    // uses them, and build_program puts the version line before them all.
    single = gpu::build_program(defines + std::string(kSingleMatrices) + std::string(kObjectVertex),
                                fragment, es, error);
    // Needed even where instancing works, because see_through_pass draws its parts through these
    // programs.
    if (!single) {
      return nullptr;
    }
    if (r->instancing_supported_) {
      r->object_program(Matrices::per_instance, pattern) =
          gpu::build_program(defines + std::string(kInstanceMatrices) + std::string(kObjectVertex),
                             fragment, es, batch_error);
    }
  }
  r->sky_program_ = gpu::build_program(kSkyVertex, kSkyFragment, es, error);
  if (!r->sky_program_) {
    return nullptr;
  }
  r->shadow_program_ = gpu::build_program(kShadowVertex, kShadowFragment, es, error);
  if (!r->shadow_program_) {
    return nullptr;
  }
  r->copy_program_ = gpu::build_program(kCopyVertex, kCopyFragment, es, error);
  if (!r->copy_program_) {
    return nullptr;
  }
  r->copy_picture_uniform_ = glGetUniformLocation(r->copy_program_, "u_picture");
  if (r->instancing_supported_) {
    r->shadow_batch_program_ =
        gpu::build_program(kShadowBatchVertex, kShadowFragment, es, batch_error);
    const auto& batch = r->object_programs_[static_cast<int>(Matrices::per_instance)];
    // All or nothing: one missing batch program turns instancing off for every pattern and for the
    // shadows, so the passes have a single flag to test and never meet a program of 0.
    if (!r->shadow_batch_program_ ||
        std::any_of(batch.begin(), batch.end(), [](unsigned p) { return p == 0; })) {
      log_warning("render: drawing without instancing ({})", batch_error);
      r->instancing_supported_ = false;
    }
  }
  // The passes read this flag, not the one for support; it must not be true where support is
  // false, as the batch programs may then be missing.
  r->instancing_ = r->instancing_supported_;
  r->u_ = std::make_unique<Uniforms>();
  Uniforms& u = *r->u_;
  // A program not built (no instancing) has no uniforms: -1, which GL ignores.
  auto at = [](unsigned program, const char* name) {
    return program ? glGetUniformLocation(program, name) : -1;
  };
  auto object_uniforms = [&](unsigned o, ObjectUniforms& ou) {
    ou.model = at(o, "u_model");
    ou.normal_matrix = at(o, "u_normal_matrix");
    ou.view_projection = at(o, "u_view_projection");
    ou.colour = at(o, "u_colour");
    ou.pattern_colour = at(o, "u_pattern_colour");
    ou.pattern_scale = at(o, "u_pattern_scale");
    ou.pattern = at(o, "u_pattern");
    ou.emissive = at(o, "u_emissive");
    ou.shininess = at(o, "u_shininess");
    ou.unlit = at(o, "u_unlit");
    ou.light_direction = at(o, "u_light_direction");
    ou.light_colour = at(o, "u_light_colour");
    ou.ambient_sky = at(o, "u_ambient_sky");
    ou.ambient_ground = at(o, "u_ambient_ground");
    ou.eye = at(o, "u_eye");
    ou.fog_colour = at(o, "u_fog_colour");
    ou.fog_range = at(o, "u_fog_range");
  };
  // Indexed by Matrices, then by pattern slot, the same way use_object_program looks the locations
  // up.
  for (int m = 0; m < 2; ++m) {
    for (int p = 0; p < 3; ++p) {
      object_uniforms(r->object_programs_[m][p], u.object[m][p]);
    }
  }
  unsigned s = r->sky_program_;
  u.sky_inverse = at(s, "u_inverse_view_projection");
  u.sky_top = at(s, "u_sky_top");
  u.sky_horizon = at(s, "u_sky_horizon");
  u.sky_light_direction = at(s, "u_light_direction");
  u.sky_light_colour = at(s, "u_light_colour");
  unsigned b = r->shadow_program_;
  u.shadow_model = at(b, "u_model");
  u.shadow_view_projection = at(b, "u_view_projection");
  u.shadow_opacity = at(b, "u_opacity");
  u.shadow_eye = at(b, "u_eye");
  u.shadow_fog_range = at(b, "u_fog_range");
  unsigned sb = r->shadow_batch_program_;
  u.shadow_batch_view_projection = at(sb, "u_view_projection");
  u.shadow_batch_opacity = at(sb, "u_opacity");
  u.shadow_batch_eye = at(sb, "u_eye");
  u.shadow_batch_fog_range = at(sb, "u_fog_range");

  // A core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes, as in the sky and copy passes.
  glGenVertexArrays(1, &r->empty_vao_);
  glGenBuffers(1, &r->instance_buffer_);
  glGenBuffers(1, &r->shadow_instance_buffer_);
  // A side of 1 lets a shadow's width serve directly as the scale. The uploaded radius is then
  // about 0.71, the distance from centre to corner that collect multiplies by the width.
  MeshData quad = make_shape(Shape::plane, Vec3(1.0f));
  upload(quad, r->shadow_quad_.vao, r->shadow_quad_.vbo, r->shadow_quad_.ibo,
         r->shadow_quad_.radius);
  r->shadow_quad_.count = static_cast<int>(quad.indices.size());
  // The shadow quad reads its instances from the start of their buffer.
  glBindVertexArray(r->shadow_quad_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, r->shadow_instance_buffer_);
  glEnableVertexAttribArray(2);
  // The pointer call records the buffer bound at this moment, so the still empty buffer can be
  // refilled later without touching the vertex array again. One Shadow is read as a single vec4,
  // so it must begin with the centre's three floats followed directly by the width.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Shadow), nullptr);
  // Steps once per instance rather than per vertex, so the four corners of a disc share one centre
  // and width.
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  const std::uint8_t zero[4] = {0, 0, 0, 0};
  glGenTextures(1, &r->blank_pattern_);
  glBindTexture(GL_TEXTURE_2D, r->blank_pattern_);
  // The rows are 2 bytes long. With GL's default alignment of 4, the second row would be read from
  // byte 4, past the end of the array.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 2, 2, 0, GL_RED, GL_UNSIGNED_BYTE, zero);
  // The default minifying filter expects mipmaps; without them the texture would count as
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return r;
}

// The GL context must still be current, since each of these calls goes to the driver.
Renderer::~Renderer() {
  auto drop = [](GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  };
  for (auto& [key, mesh] : meshes_) {
    drop(mesh);
  }
  for (auto& [part, own] : own_meshes_) {
    drop(own.gpu);
  }
  drop(shadow_quad_);
  // Unknown pattern names are stored with blank_pattern_ as their texture, so that name can come
  // up here and again below. GL ignores texture names that no longer exist.
  for (auto& [name, texture] : patterns_) {
    glDeleteTextures(1, &texture);
  }
  glDeleteTextures(1, &blank_pattern_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteBuffers(1, &shadow_instance_buffer_);
  for (const auto& programs : object_programs_) {
    for (unsigned program : programs) {
      glDeleteProgram(program);
    }
  }
  glDeleteProgram(shadow_batch_program_);
  glDeleteProgram(sky_program_);
  glDeleteProgram(shadow_program_);
  glDeleteProgram(copy_program_);
  glDeleteFramebuffers(1, &target_.framebuffer);
  glDeleteTextures(1, &target_.colour);
  glDeleteRenderbuffers(1, &target_.depth);
}

// Binds an offscreen picture of the given size, rebuilding it only when the size changes. On
// success its framebuffer stays bound for the scene. On failure the window's framebuffer is bound
// instead and the scale is fixed at 1, so the caller can go on at full size and later frames don't
// try again.
bool Renderer::bind_target(int width, int height) {
  if (target_.framebuffer && target_.width == width && target_.height == height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    return true;
  }
  // GL ignores the name 0 in these calls, so the first use needs no case of its own.
  glDeleteFramebuffers(1, &target_.framebuffer);
  glDeleteTextures(1, &target_.colour);
  glDeleteRenderbuffers(1, &target_.depth);
  target_ = {};
  glGenTextures(1, &target_.colour);
  glBindTexture(GL_TEXTURE_2D, target_.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, the linear filter would blend the opposite edge into the picture's border
  // when it is stretched.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &target_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &target_.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
  target_.width = width;
  target_.height = height;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log_warning("render: no smaller picture for the scene ({}x{}); drawing it at full size", width,
                height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resolution_ = ResolutionScale::fixed(1.0f);
    return false;
  }
  return true;
}

// Stretches the finished scene over the window. The framebuffer is switched first, because
// sampling a texture while drawing into it is undefined. The depth test is left off afterwards;
// opaque_pass turns it on again in the next frame.
void Renderer::copy_target(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(copy_program_);
  // Any direct glUseProgram must be recorded here too. Otherwise use_object_program could take its
  // own program for the current one and skip the switch.
  program_in_use_ = copy_program_;
  glUniform1i(copy_picture_uniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target_.colour);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  glBindVertexArray(0);
}

// Sizes are compared after rounding to 1/10000 of a unit, so 0.12336 and 0.12344 share the key
// 1234 and the mesh built for whichever came first. The draw lists keep the address of the
// returned mesh for the rest of the frame, so the cache must not move its entries as it grows.
const Renderer::GpuMesh& Renderer::mesh_for(Shape shape, const Vec3& size) {
  auto tenth_mm = [](float v) { return static_cast<int>(std::lround(v * 10000.0f)); };
  MeshKey key{static_cast<int>(shape), tenth_mm(size.x), tenth_mm(size.y), tenth_mm(size.z)};
  auto it = meshes_.find(key);
  if (it != meshes_.end()) {
    return it->second;
  }
  MeshData data = make_shape(shape, size);
  GpuMesh mesh;
  upload(data, mesh.vao, mesh.vbo, mesh.ibo, mesh.radius);
  mesh.count = static_cast<int>(data.indices.size());
  // Lets pattern_for choose the cheaper program with one texture read: on these shapes each normal
  // lies along one of the part's axes.
  mesh.flat_faces = shape == Shape::box || shape == Shape::plane;
  return meshes_.emplace(key, mesh).first->second;
}

// The cache key is the part's address, which a new asset may reuse once the old one is freed. A
// hit therefore counts only if the recorded owner is still alive and is the caller's mesh;
// otherwise the GL objects are deleted and built afresh. The owner is held weakly, so the cache
// doesn't keep an asset alive.
const Renderer::GpuMesh& Renderer::mesh_for(const std::shared_ptr<const Mesh>& mesh,
                                            const MeshPart& part) {
  auto it = own_meshes_.find(&part);
  if (it != own_meshes_.end()) {
    if (it->second.owner.lock() == mesh) {
      return it->second.gpu;
    }
    // The asset this part belonged to is gone and another took its place.
    glDeleteBuffers(1, &it->second.gpu.vbo);
    glDeleteBuffers(1, &it->second.gpu.ibo);
    glDeleteVertexArrays(1, &it->second.gpu.vao);
    own_meshes_.erase(it);
  }
  MeshData data = make_triangles(part);
  OwnMesh own{mesh, {}};
  upload(data, own.gpu.vao, own.gpu.vbo, own.gpu.ibo, own.gpu.radius);
  own.gpu.count = static_cast<int>(data.indices.size());
  return own_meshes_.emplace(&part, own).first->second.gpu;
}

unsigned Renderer::pattern_texture(const std::string& name) {
  if (name.empty()) {
    return blank_pattern_;
  }
  auto it = patterns_.find(name);
  if (it != patterns_.end()) {
    return it->second;
  }
  std::vector<std::uint8_t> image = make_pattern(name);
  if (image.empty()) {
    // Remembering the failure keeps make_pattern from being asked again for the same name on each
    // draw. The blank texture reads 0, which shows the material's plain colour.
    patterns_[name] = blank_pattern_;
    return blank_pattern_;
  }
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPatternSize, kPatternSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               image.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Pattern coordinates are positions times a scale and run far outside 0 to 1; with repeat, 1.5
  // reads the same texel as 0.5.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  patterns_[name] = texture;
  return texture;
}

// Fills view_ for the passes and returns the frame's look. The Look points at the camera and light
// without owning them: they are either components of the world or the static defaults, so it must
// not outlive the frame.
Renderer::Look Renderer::choose_view(const World& world, int width, int height) {
  // The eye: the first live camera, else a default one.
  static const Camera kDefaultCamera;
  Look look;
  look.camera = &kDefaultCamera;
  Vec3 eye(0.0f, 6.0f, -10.0f);
  Vec3 forward = safe_normal(Vec3(0.0f) - eye, kForward);
  if (const Camera* live = live_camera(world)) {
    look.camera = live;
    eye = live->object().transform().position();
    forward = safe_normal(live->object().transform().forward(), kForward);
  }
  const Camera& camera = *look.camera;
  // Looking nearly straight up or down, within about 2.6 degrees, the cross product with the
  // world's up would shrink towards zero and leave `right` without a direction.
  Vec3 up = std::abs(forward.y) > 0.999f ? kForward : kWorldUp;
  view_.eye = eye;
  view_.right = safe_normal(glm::cross(up, forward), kRight);
  // The aspect ratio comes from the window's size, not from the smaller picture's, so rounding the
  // latter doesn't alter the projection. draw_scene has already raised both sizes to at least 1.
  const CameraView seen =
      camera_view(camera, eye, forward, static_cast<float>(width) / static_cast<float>(height));
  view_.view = seen.view;
  view_.projection = seen.projection;
  view_.view_projection = view_.projection * view_.view;
  // Each plane from the rows of the matrix: w ± x, w ± y, w ± z of a point's clip position.
  const Mat4& m = view_.view_projection;
  // glm stores matrices by column, so a row is gathered from the same element of each column.
  auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    // A point is inside where -w ≤ x ≤ w, and likewise for y and z. Rewritten, w + x ≥ 0 and w - x
    // ≥ 0 are the two planes of one axis, with normals pointing into the view.
    view_.planes[static_cast<std::size_t>(axis * 2)] = w + row(axis);
    view_.planes[static_cast<std::size_t>(axis * 2 + 1)] = w - row(axis);
  }
  for (Vec4& plane : view_.planes) {
    // Dividing all four numbers by the normal's length turns the plane equation into a distance in
    // world units, which may_see compares with radii. The floor avoids dividing by zero if a plane
    // has no normal.
    plane /= std::max(glm::length(Vec3(plane)), 1e-12f);
  }

  static const DirectionalLight kDefaultLight;
  look.light = &kDefaultLight;
  // Stays in use when the world has no live light, and also serves as the fallback when a light's
  // forward vector is too short to normalise.
  look.light_direction = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
  // The first live light wins; the shaders have room for just one.
  for (const Component* c : world.find_all<DirectionalLight>()) {
    if (c && c->live()) {
      look.light = static_cast<const DirectionalLight*>(c);
      look.light_direction = safe_normal(c->object().transform().forward(), look.light_direction);
      break;
    }
  }
  look.light_colour = look.light->colour * look.light->intensity;
  look.fog_range = Vec2(camera.fog_start, camera.fog_end);
  return look;
}

// Must run after choose_view, because both the culling and the sort read view_. The entries hold
// pointers to cached meshes and to the models' materials, so the lists are good for this frame and
// are rebuilt in the next.
void Renderer::collect(const World& world) {
  opaque_.clear();
  see_through_.clear();
  shadows_.clear();
  for (const Component* c : world.find_all<Model>()) {
    if (!c || !c->live()) {
      continue;
    }
    const auto* model = static_cast<const Model*>(c);
    if (!model->visible || !model->mesh()) {
      continue;
    }
    // Props in the way of the player were faded by the frame (ViewFade).
    float opacity = view_opacity(*model);
    // Opacities this close to 1 are snapped to exactly 1, so rounding in a fade can't keep a model
    // in the slower see-through list. The faded count goes up once per model, not per part.
    if (opacity < 0.999f) {
      ++stats_.faded;
    } else {
      opacity = 1.0f;
    }
    const std::shared_ptr<const Mesh>& mesh = model->mesh();
    const std::vector<ObjectRef>& children = model->child_objects();
    Mat4 own = model->object().transform().world_matrix();
    // World matrices are worked out once per child, as several parts may hang on the same one. A
    // child that no longer exists keeps these starting values: its parts are drawn with the
    // model's own matrix.
    child_matrices_.assign(children.size(), own);
    child_shown_.assign(children.size(), 1);
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (const Object* o = children[i].get()) {
        child_matrices_[i] = o->transform().world_matrix();
        child_shown_[i] = o->active_in_hierarchy();
      }
    }
    for (const MeshPart& part : mesh->parts) {
      // A negative child means the part belongs to the model itself. The cast then gives a huge
      // number, but ci is read only behind the part.child >= 0 test.
      std::size_t ci = static_cast<std::size_t>(part.child);
      // A child index past the end of the list drops the part instead of reading out of bounds.
      if (part.child >= 0 && (ci >= children.size() || !child_shown_[ci])) {
        continue;
      }
      const Mat4& base = part.child >= 0 ? child_matrices_[ci] : own;
      // The part's size doesn't appear here, as the mesh was already built at its real size.
      Mat4 matrix = glm::translate(base, part.position) * glm::mat4_cast(part.rotation);
      const Material& m = model->part_material(part);
      const GpuMesh* gpu =
          part.shape == Shape::triangles ? &mesh_for(mesh, part) : &mesh_for(part.shape, part.size);
      // A part wholly outside the view would draw no pixel: its corners and its call go.
      const float scale = std::max({glm::length(Vec3(matrix[0])), glm::length(Vec3(matrix[1])),
                                    glm::length(Vec3(matrix[2]))});
      // The columns' lengths are the scales along the part's axes. Taking the largest keeps the
      // sphere around the whole part under uneven scaling: radius 0.5 with scales 1, 3 and 1 is
      // tested as 1.5.
      if (!view_.may_see(Vec3(matrix[3]), gpu->radius * scale)) {
        ++stats_.culled;
        continue;
      }
      // Either a clear material or a fading model makes a part see-through: alpha 0.9 at opacity
      // 0.5 gives 0.45. Entries in the opaque list carry opacity 1, which draw_batches relies on.
      if (m.colour.a * opacity < 0.999f) {
        see_through_.push_back({matrix, gpu, &m, opacity});
      } else {
        opaque_.push_back({matrix, gpu, &m, 1.0f});
      }
    }
    float radius = model->shadow_radius();
    if (radius > 0.0f) {
      Vec3 scale = model->object().transform().lossy_scale();
      // The disc stays round, so the wider of the two ground axes decides; height doesn't count.
      // Radius 0.5 on a model scaled by 2 along x gives a disc 2 wide.
      float r = radius * std::max(std::abs(scale.x), std::abs(scale.z));
      Shadow shadow{model->object().transform().position() + Vec3(0.0f, kShadowLift, 0.0f),
                    r * 2.0f};
      // The disc is drawn on a square of side `width`: its corners lie within the quad's
      // radius times the width of the centre.
      if (view_.may_see(shadow.centre, shadow.width * shadow_quad_.radius)) {
        shadows_.push_back(shadow);
      } else {
        ++stats_.culled;
      }
    }
  }
  // Farthest first, so nearer glass covers farther.
  const Vec3 eye = view_.eye;
  // The distance is taken to each part's origin, not to its nearest surface, so the order holds
  // for whole parts and not for single triangles.
  std::sort(see_through_.begin(), see_through_.end(), [&](const DrawPart& a, const DrawPart& b) {
    return glm::length(Vec3(a.matrix[3]) - eye) > glm::length(Vec3(b.matrix[3]) - eye);
  });
}

void Renderer::clear(const Look& look) {
  const Camera& camera = *look.camera;
  // glClear obeys the depth mask; with writing off, the last frame's depth would survive and hide
  // the new one.
  glDepthMask(GL_TRUE);
  glClearColor(camera.sky_horizon.r, camera.sky_horizon.g, camera.sky_horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Both sides of a triangle are drawn. The object vertex shader turns normals towards the eye, so
  // the inner sides are lit as well.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

void Renderer::sky_pass(const Look& look) {
  // After the opaque parts, where none was drawn: the depth left at the far plane's. The
  // sky's sums run only for the pixels that show it.
  const Camera& camera = *look.camera;
  glEnable(GL_DEPTH_TEST);
  // The sky's depth equals the cleared value exactly, so a strict less-than would reject it
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_program_);
  program_in_use_ = sky_program_;
  Mat4 inverse = glm::inverse(view_.view_projection);
  glUniformMatrix4fv(u_->sky_inverse, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(u_->sky_top, 1, glm::value_ptr(camera.sky_top));
  glUniform3fv(u_->sky_horizon, 1, glm::value_ptr(camera.sky_horizon));
  glUniform3fv(u_->sky_light_direction, 1, glm::value_ptr(look.light_direction));
  glUniform3fv(u_->sky_light_colour, 1, glm::value_ptr(look.light_colour));
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
}

// An unknown pattern name still selects a pattern program here; pattern_texture then supplies the
// blank image, and the plain colour shows.
Renderer::Pattern Renderer::pattern_for(const GpuMesh& mesh, const Material& m) {
  if (m.texture.empty()) {
    return Pattern::none;
  }
  return mesh.flat_faces ? Pattern::one_plane : Pattern::three_planes;
}

// Must come before set_material and the matrix uniforms, as it also sets object_uniforms_, which
// they write through. The values that hold for the whole frame are sent once per program and
// frame, since GL keeps a program's uniforms while others are in use.
void Renderer::use_object_program(const Look& look, Matrices matrices, Pattern pattern) {
  const auto m = static_cast<std::size_t>(matrices);
  const std::size_t p = slot(pattern);
  const unsigned program = object_program(matrices, pattern);
  // Returning early is right because object_uniforms_ was set when this program was taken and
  // hasn't changed since: the other passes alter only program_in_use_.
  if (program == program_in_use_) {
    return;
  }
  program_in_use_ = program;
  const ObjectUniforms& u = u_->object[m][p];
  object_uniforms_ = &u;
  glUseProgram(program);
  if (frame_uniforms_set_[m][p]) {
    return;
  }
  frame_uniforms_set_[m][p] = true;
  glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(view_.view_projection));
  glUniform3fv(u.light_direction, 1, glm::value_ptr(look.light_direction));
  glUniform3fv(u.light_colour, 1, glm::value_ptr(look.light_colour));
  glUniform3fv(u.ambient_sky, 1, glm::value_ptr(look.light->ambient_sky));
  glUniform3fv(u.ambient_ground, 1, glm::value_ptr(look.light->ambient_ground));
  glUniform3fv(u.eye, 1, glm::value_ptr(view_.eye));
  glUniform3fv(u.fog_colour, 1, glm::value_ptr(look.camera->sky_horizon));
  glUniform2fv(u.fog_range, 1, glm::value_ptr(look.fog_range));
  // Texture unit 0 is the one set_material binds the pattern to.
  glUniform1i(u.pattern, 0);
}

// Writes to the program chosen last by use_object_program. For a material without texture the
// pattern uniforms are skipped, because the PATTERN 0 program never reads them.
void Renderer::set_material(const Material& m, float opacity) {
  const ObjectUniforms& u = *object_uniforms_;
  Vec4 colour(Vec3(m.colour), m.colour.a * opacity);
  glUniform4fv(u.colour, 1, glm::value_ptr(colour));
  glUniform3fv(u.emissive, 1, glm::value_ptr(m.emissive));
  glUniform1f(u.shininess, m.shininess);
  glUniform1f(u.unlit, m.unlit ? 1.0f : 0.0f);
  if (!m.texture.empty()) {
    glUniform4fv(u.pattern_colour, 1, glm::value_ptr(m.texture_colour));
    glUniform1f(u.pattern_scale, m.texture_scale);
    glActiveTexture(GL_TEXTURE0);
    // pattern_texture may create and bind a texture itself, but it runs before this bind, so the
    // right one ends up bound either way.
    glBindTexture(GL_TEXTURE_2D, pattern_texture(m.texture));
  }
}

void Renderer::draw_part(const Look& look, const DrawPart& p) {
  const GpuMesh& mesh = *p.mesh;
  use_object_program(look, Matrices::uniform, pattern_for(mesh, *p.material));
  const ObjectUniforms& u = *object_uniforms_;
  // The inverse transpose keeps normals square to the surface under uneven scaling. Stretching x
  // by 2 turns the normal (1, 1, 0) into (0.5, 1, 0) before normalising, where the plain matrix
  // would lean it the wrong way.
  glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(p.matrix));
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(p.matrix));
  glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
  set_material(*p.material, p.opacity);
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  ++stats_.draw_calls;
  ++stats_.parts;
  stats_.triangles += mesh.count / 3;
}

// The caller must have bound the mesh's vertex array and filled the instance buffer. The pointers
// are stored in that vertex array, so they are set again for each batch: the same mesh may appear
// with another material, starting elsewhere in the buffer.
void Renderer::point_instances(std::size_t first_instance) {
  // The bound mesh's attributes 2 to 8 read one Instance each, from `first_instance` on
  // (the contexts have no base instance: the offset moves instead).
  const std::size_t base = first_instance * sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // A matrix attribute takes one location per column, so each column gets a pointer of its own,
  // offset by the columns before it.
  for (unsigned column = 0; column < 4; ++column) {
    const GLuint at = 2 + column;
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(
        at, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        reinterpret_cast<void*>(base + offsetof(Instance, model) + column * sizeof(Vec4)));
    glVertexAttribDivisor(at, 1);
  }
  for (unsigned column = 0; column < 3; ++column) {
    const GLuint at = 6 + column;
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(
        at, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
        reinterpret_cast<void*>(base + offsetof(Instance, normal) + column * sizeof(Vec3)));
    glVertexAttribDivisor(at, 1);
  }
}

// Sorts the parts so that equal mesh and material pairs lie together, cuts the result into runs,
// and draws each run with one call. For parts A B A C B the runs are A (parts 0 and 2), B (1 and
// 4) and C (3): three calls instead of five.
void Renderer::draw_batches(const Look& look) {
  // Parts of one mesh and one material form a batch, in the scene's order within it.
  batch_order_.clear();
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    batch_order_.push_back({opaque_[i].mesh, opaque_[i].material, i});
  }
  std::sort(batch_order_.begin(), batch_order_.end(), [](const BatchEntry& a, const BatchEntry& b) {
    // The meshes are separate objects, and the built-in < gives no dependable order for such
    // pointers; std::less does.
    if (a.mesh != b.mesh) {
      return std::less<>()(a.mesh, b.mesh);
    }
    if (a.material != b.material) {
      return std::less<>()(a.material, b.material);
    }
    // With the index as last key, the first entry of each run has the lowest index, which becomes
    // the batch's first_part.
    return a.index < b.index;
  });
  batches_.clear();
  for (std::size_t i = 0; i < batch_order_.size(); ++i) {
    const BatchEntry& e = batch_order_[i];
    if (batches_.empty() || batch_order_[batches_.back().start].mesh != e.mesh ||
        batch_order_[batches_.back().start].material != e.material) {
      batches_.push_back({e.index, i, 0});
    }
    ++batches_.back().count;
  }
  // Batches in the order of their first part, so that a frame draws as the last one did
  // whatever the addresses the sort went by.
  std::sort(batches_.begin(), batches_.end(),
            [](const Batch& a, const Batch& b) { return a.first_part < b.first_part; });
  // Instances are laid out in batch_order_'s order, so a batch's `start` is both its first entry
  // there and its first instance in the buffer.
  instances_.resize(batch_order_.size());
  for (const Batch& b : batches_) {
    for (std::size_t i = b.start; i < b.start + b.count; ++i) {
      const Mat4& matrix = opaque_[batch_order_[i].index].matrix;
      instances_[i] = {matrix, glm::inverseTranspose(glm::mat3(matrix))};
    }
  }
  if (batches_.empty()) {
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // One upload serves the whole frame's batches. Specifying the buffer anew lets the driver hand
  // out fresh storage while the last frame's data may still be in use.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    const BatchEntry& first = batch_order_[b.start];
    use_object_program(look, Matrices::per_instance, pattern_for(*first.mesh, *first.material));
    set_material(*first.material, 1.0f);
    glBindVertexArray(first.mesh->vao);
    point_instances(b.start);
    const auto n = static_cast<GLsizei>(b.count);
    glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr, n);
    ++stats_.draw_calls;
    stats_.parts += n;
    // A batch of one saves no call, so it counts as a draw call and a part but not as a batch.
    if (n > 1) {
      ++stats_.batches;
      stats_.batched_parts += n;
    }
    stats_.triangles += first.mesh->count / 3 * n;
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Sets the depth state in full, since copy_target leaves the test off. Both paths draw the same
// list; batches change the order, which the depth test makes harmless for opaque parts.
void Renderer::opaque_pass(const Look& look) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  if (instancing_) {
    draw_batches(look);
    return;
  }
  for (const DrawPart& p : opaque_) {
    draw_part(look, p);
  }
}

void Renderer::shadow_pass(const Look& look) {
  // Blob shadows: dark soft discs just above the ground under each model.
  glEnable(GL_BLEND);
  // The colours blend by alpha, while the separate alpha factors (0 and 1) keep what the target
  // already has, so the picture doesn't turn transparent under shadows or glass.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // With depth writing off, a disc can't hide see-through parts drawn behind it later, and
  // overlapping discs all blend.
  glDepthMask(GL_FALSE);
  // The return must stay below the blend and depth settings: see_through_pass sets neither and
  // relies on them even in a frame without shadows.
  if (shadows_.empty()) {
    return;
  }
  stats_.shadows = static_cast<int>(shadows_.size());
  glBindVertexArray(shadow_quad_.vao);
  if (instancing_) {
    glUseProgram(shadow_batch_program_);
    program_in_use_ = shadow_batch_program_;
    glUniformMatrix4fv(u_->shadow_batch_view_projection, 1, GL_FALSE,
                       glm::value_ptr(view_.view_projection));
    glUniform3fv(u_->shadow_batch_eye, 1, glm::value_ptr(view_.eye));
    glUniform2fv(u_->shadow_batch_fog_range, 1, glm::value_ptr(look.fog_range));
    glUniform1f(u_->shadow_batch_opacity, kShadowOpacity);
    glBindBuffer(GL_ARRAY_BUFFER, shadow_instance_buffer_);
    // The vertex array already points attribute 2 at this buffer, so refilling it is enough.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(Shadow)),
                 shadows_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawElementsInstanced(GL_TRIANGLES, shadow_quad_.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(shadows_.size()));
    ++stats_.draw_calls;
    return;
  }
  glUseProgram(shadow_program_);
  program_in_use_ = shadow_program_;
  glUniformMatrix4fv(u_->shadow_view_projection, 1, GL_FALSE,
                     glm::value_ptr(view_.view_projection));
  glUniform3fv(u_->shadow_eye, 1, glm::value_ptr(view_.eye));
  glUniform2fv(u_->shadow_fog_range, 1, glm::value_ptr(look.fog_range));
  glUniform1f(u_->shadow_opacity, kShadowOpacity);
  for (const Shadow& s : shadows_) {
    // Places the same disc as the batch shader does: the quad scaled by the width along x and z,
    // then moved to the centre.
    Mat4 matrix =
        glm::translate(Mat4(1.0f), s.centre) * glm::scale(Mat4(1.0f), Vec3(s.width, 1.0f, s.width));
    glUniformMatrix4fv(u_->shadow_model, 1, GL_FALSE, glm::value_ptr(matrix));
    glDrawElements(GL_TRIANGLES, shadow_quad_.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
  }
}

void Renderer::see_through_pass(const Look& look) {
  // One by one, farthest first: blending needs the order, and a faded prop's opacity is
  // its own.
  for (const DrawPart& p : see_through_) {
    draw_part(look, p);
  }
  // Undoes what shadow_pass set, and so runs even when no part was see-through.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Draws into the framebuffer bound by the caller at scale 1. At a smaller scale it uses its own
// picture and ends with the window's framebuffer bound.
void Renderer::draw_scene(const World& world, int width, int height) {
  stats_ = {};
  // Forgets the last frame's program, as other code may have changed it in between, and marks the
  // per-frame uniforms as unsent so that the new view and light reach each program.
  program_in_use_ = 0;
  frame_uniforms_set_ = {};
  width = std::max(width, 1);
  height = std::max(height, 1);
  const auto now = std::chrono::steady_clock::now();
  // The default time point marks the first frame, which has no earlier one to measure from. The
  // time runs from one draw to the next, so it covers the whole frame and not just the rendering.
  if (last_draw_ != std::chrono::steady_clock::time_point{}) {
    resolution_.frame_took(std::chrono::duration<double>(now - last_draw_).count());
  }
  last_draw_ = now;
  // The scene's own picture: the framebuffer itself at scale 1.
  const float scale = resolution_.scale();
  // For example, 1283 pixels at scale 0.75 are 962.25, rounded to 962. The floor of 1 keeps a tiny
  // window from asking for an empty picture.
  const int scene_width = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int scene_height = std::max(1, static_cast<int>(std::lround(height * scale)));
  // If the picture can't be made, `smaller` is false, and the viewport, the statistics and the
  // final copy all follow the full-size path.
  const bool smaller = scale < 1.0f && bind_target(scene_width, scene_height);
  stats_.scale = smaller ? scale : 1.0f;
  glViewport(0, 0, smaller ? scene_width : width, smaller ? scene_height : height);
  const Look look = choose_view(world, width, height);
  collect(world);
  clear(look);
  opaque_pass(look);
  sky_pass(look);
  shadow_pass(look);  // over the opaque parts and the sky, under the see-through ones
  see_through_pass(look);
  if (smaller) {
    copy_target(width, height);
  }
  // A driver error is a bug of ours; say so once rather than every frame.
  if (GLenum e = glGetError(); e != GL_NO_ERROR && !reported_gl_error_) {
    reported_gl_error_ = true;
    log_error("render: OpenGL error 0x{:x} in the scene pass", static_cast<unsigned>(e));
  }
}

// Reads the bound framebuffer into RGBA bytes with the top row first. glReadPixels waits until the
// drawing has finished, so this is too slow for each frame.
std::vector<std::uint8_t> Renderer::read_pixels(int width, int height) {
  // The cast comes first, so the whole product is computed in size_t and not in int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom to top.
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> line(row);
  // Swaps rows from the outside in through one spare row. With an odd height the middle row is
  // already in place: for 5 rows, 0 trades with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(a, a + row, line.begin());
    std::copy(b, b + row, a);
    std::copy(line.begin(), line.end(), b);
  }
  // Sets each pixel's fourth byte, so that a saved image is opaque whatever alpha the framebuffer
  // held.
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    rgba[i] = 255;
  }
  return rgba;
}

}  // namespace wb
