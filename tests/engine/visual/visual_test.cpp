// Materials and model files as the loaders read them, the Model's children and skin swap,
// and the follow camera in a tiny world.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/yaml_read.hpp"
#include "engine/visual/camera.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/mesh.hpp"
#include "engine/visual/model.hpp"

namespace {

// Holds the outcome of one load: a path under materials/ can fill material, other paths can fill
// mesh, and a text that does not parse leaves both null with the reasons in errors.
struct Loaded {
  std::shared_ptr<wb::Material> material;
  std::shared_ptr<wb::Mesh> mesh;
  std::vector<wb::LoadError> errors;
  // Gives empty text when there are no errors, so it can be streamed into a failure message or
  // compared without a check first.
  std::string first_error() const { return errors.empty() ? "" : errors.front().text(); }
};

// Files beside the one being read, as the content folder would hold them.
std::map<std::string, std::string> g_files = {
    {"materials/eye.yaml", "colour: \"#000000\"\n"},
    {"materials/broken.yaml", "colour: green\n"},
};

// Parses the text and hands its root to the loader that the file's folder calls for. The file name
// is never opened: it chooses the loader and is the name that error messages begin with.
Loaded load(const std::string& file, const std::string& text) {
  Loaded out;
  // The lookup answers from g_files, so a model that refers to another file is tested without
  // touching the disk. An unknown path yields nullopt, which is how the "found no such file" case
  // comes about.
  wb::ErrorSink sink(file, out.errors, [](const std::string& path) -> std::optional<std::string> {
    auto it = g_files.find(path);
    return it == g_files.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  auto document = wb::parse_yaml(text, sink);
  if (!document) {
    return out;
  }
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test: "materials/m.yaml" passes and "models/m.yaml" goes to the mesh loader.
  if (file.rfind("materials/", 0) == 0) {
    out.material = wb::load_material(document->root(), sink);
  } else {
    out.mesh = wb::load_mesh(document->root(), sink);
  }
  return out;
}

// Hex pairs are divided by 255, so 80 becomes 128/255, about 0.502, while list components are
// taken as written. Where the fourth component is left out, the colour is expected to be opaque,
// with alpha 1.
TEST(MaterialFile, ColoursAsHexOrLists) {
  struct Case {
    const char* text;
    wb::Vec4 colour;
  };
  const Case cases[] = {
      {"colour: \"#FF8000\"\n", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {"colour: \"#00FF0080\"\n", {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
      {"colour: [0.25, 0.5, 1]\n", {0.25f, 0.5f, 1.0f, 1.0f}},
      {"colour: [0.25, 0.5, 1, 0.5]\n", {0.25f, 0.5f, 1.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    Loaded l = load("materials/m.yaml", c.text);
    // A failed assertion here leaves the whole test, as the loop below would otherwise read
    // through a null material.
    ASSERT_TRUE(l.material) << c.text << l.first_error();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(l.material->colour[i], c.colour[i], 1e-4f) << c.text;
    }
  }
}

// Places are file:line:column, counted from 1, and point at the offending value. In "colour: [1,
// 2, 0]" the 2 is the thirteenth character, hence 1:13, not the start of the list at 1:9. An
// unknown key is reported where the key itself stands, at 1:1.
TEST(MaterialFile, MistakesAreReportedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"colour: green\n",
       "materials/m.yaml:1:9: expected a colour (\"#RRGGBB\" or [r, g, b(, a)]), found 'green'"},
      {"colour: [1, 2, 0]\n",
       "materials/m.yaml:1:13: expected a colour component from 0 to 1, "
       "found '2'"},
      {"colour: \"#FFF\"\n",
       "materials/m.yaml:1:9: expected a colour (\"#RRGGBB\" or [r, g, "
       "b(, a)]), found '#FFF'"},
      {"texture: plaid\n",
       "materials/m.yaml:1:10: expected a texture pattern (none, scales, stripes, spots, "
       "checker, noise, bricks, grass), found 'plaid'"},
      {"shininess: 3\n", "materials/m.yaml:1:12: expected a shininess from 0 to 1, found '3'"},
      {"color: \"#FFFFFF\"\n", "materials/m.yaml:1:1: expected a key of a material"},
  };
  for (const Case& c : cases) {
    Loaded l = load("materials/m.yaml", c.text);
    EXPECT_FALSE(l.material) << c.text;
    ASSERT_FALSE(l.errors.empty()) << c.text;
    // Compares as many characters as the expected text has, so a case may leave off the end of a
    // message, as the unknown key case does. A message shorter than expected still fails, since
    // substr stops at its end.
    EXPECT_EQ(l.first_error().substr(0, std::string(c.error).size()), c.error) << c.text;
  }
}

// One file covers the ways a part can get its place and look: on a child or on none, marked as
// skin, with an inline colour and texture, or with a material file.
TEST(ModelFile, ChildrenPartsAndLooks) {
  Loaded l = load("models/m.yaml",
                  "shadow: 0.5\n"
                  "children:\n"
                  "  - {name: Body, position: [0, 1, 0]}\n"
                  "  - {name: Head, parent: Body, position: [0, 0.5, 1], rotation: [0, 90, 0]}\n"
                  "parts:\n"
                  "  - {shape: capsule, child: Body, size: [1, 2, 1], skin: true}\n"
                  "  - {shape: sphere, child: Head, colour: \"#FF0000\", texture: spots}\n"
                  "  - {shape: sphere, child: Head, material: materials/eye}\n"
                  "  - {shape: plane, size: [4, 1, 4]}\n");
  ASSERT_TRUE(l.mesh) << l.first_error();
  const wb::Mesh& m = *l.mesh;
  EXPECT_FLOAT_EQ(m.shadow, 0.5f);
  ASSERT_EQ(m.children.size(), 2u);
  // The parent's name has been turned into its index in children: Head names Body, which is entry
  // 0.
  EXPECT_EQ(m.children[1].parent, 0);
  EXPECT_EQ(m.child_path(1), "Body/Head");
  ASSERT_EQ(m.parts.size(), 4u);
  EXPECT_EQ(m.parts[0].shape, wb::Shape::capsule);
  EXPECT_TRUE(m.parts[0].skin);
  EXPECT_EQ(m.parts[1].child, 1);
  // A look written inline ends up in a material too, so code that reads a part's look need not
  // know which form the file used.
  EXPECT_EQ(m.parts[1].material->texture, "spots");
  EXPECT_FLOAT_EQ(m.parts[1].material->colour.r, 1.0f);
  // The path has no extension, although the file behind it is materials/eye.yaml in g_files; its
  // black gives the green of 0 checked next.
  EXPECT_EQ(m.parts[2].material->path(), "materials/eye");
  EXPECT_FLOAT_EQ(m.parts[2].material->colour.g, 0.0f);
  // The plane names no child, and -1 stands for that. Code that indexes children with this value
  // has to test for it first.
  EXPECT_EQ(m.parts[3].child, -1);
}

// Covers the rules between entries as well as single values: a parent must be listed before its
// child, names must be unique, and a part takes either a material or an inline look. For a
// material file with mistakes, the error stands at the reference in the model, 2:28, and the place
// inside the other file, 1:9, comes in the message.
TEST(ModelFile, MistakesAreReportedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"parts:\n  - {shape: pyramid}\n",
       "models/m.yaml:2:13: expected a shape (box, sphere, capsule, cylinder, cone, plane, "
       "triangles), "
       "found 'pyramid'"},
      {"parts:\n  - {shape: box, child: Leg}\n",
       "models/m.yaml:2:25: expected the name of a child of this model, found 'Leg'"},
      {"children:\n  - {name: A, parent: B}\n  - {name: B}\n",
       "models/m.yaml:2:23: expected the name of a child listed before this one, found 'B'"},
      {"children:\n  - {name: A}\n  - {name: A}\n",
       "models/m.yaml:3:12: expected a child name not used before in this model, found 'A'"},
      {"parts:\n  - {shape: box, size: [1, 0, 1]}\n",
       "models/m.yaml:2:24: expected three sizes above 0 and at most 1000"},
      {"parts:\n  - {shape: box, colour: \"#FFFFFF\", material: materials/eye}\n",
       "models/m.yaml:2:47: expected either a material or an inline look, not both"},
      {"parts:\n  - {shape: box, material: materials/none}\n",
       "models/m.yaml:2:28: expected a file materials/none.yaml, found no such file"},
      {"parts:\n  - {shape: box, material: materials/broken}\n",
       "models/m.yaml:2:28: expected a material without errors, found materials/broken.yaml:1:9"},
      {"parts:\n  - {shape: box, material: ../secret}\n",
       "models/m.yaml:2:28: expected a material path (materials/...), found '../secret'"},
  };
  for (const Case& c : cases) {
    Loaded l = load("models/m.yaml", c.text);
    EXPECT_FALSE(l.mesh) << c.text;
    // Checked before the text so that a load that fails silently is told apart from one that fails
    // with the wrong message.
    ASSERT_FALSE(l.errors.empty()) << c.text;
    EXPECT_EQ(l.first_error().substr(0, std::string(c.error).size()), c.error) << c.text;
  }
}

// Two triangles over four points share the edge from point 0 to point 2. The rejected files then
// cover the limits: an index must be below the number of points, so three points allow 0 to 2, and
// both lists are needed on a triangles part and refused on other shapes.
TEST(ModelFile, ASimpleMeshOfItsOwn) {
  Loaded l = load("models/m.yaml",
                  "parts:\n"
                  "  - shape: triangles\n"
                  "    points: [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]]\n"
                  "    triangles: [[0, 1, 2], [0, 2, 3]]\n");
  ASSERT_TRUE(l.mesh) << l.first_error();
  // Uses at() so that an empty parts list throws and fails the test, where plain indexing would be
  // undefined.
  const wb::MeshPart& part = l.mesh->parts.at(0);
  EXPECT_EQ(part.shape, wb::Shape::triangles);
  EXPECT_EQ(part.points.size(), 4u);
  ASSERT_EQ(part.triangles.size(), 2u);
  EXPECT_EQ(part.triangles[1][2], 3u);

  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"parts:\n  - {shape: triangles, points: [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "
       "triangles: [[0, 1, 3]]}\n",
       "models/m.yaml:2:86: expected an integer from 0 to 2, found '3'"},
      {"parts:\n  - {shape: triangles, points: [[0, 0, 0], [1, 0, 0]], triangles: [[0, 1, 1]]}\n",
       "models/m.yaml:2:32: expected a list of 3 to 4096 points"},
      {"parts:\n  - {shape: triangles, points: [[0, 0, 0], [1, 0, 0], [0, 1, 0]]}\n",
       "models/m.yaml:2:5: expected a triangles part with points and triangles"},
      {"parts:\n  - {shape: box, points: [[0, 0, 0]]}\n",
       "models/m.yaml:2:26: expected points and triangles only on a part of shape triangles"},
  };
  for (const Case& c : cases) {
    Loaded bad = load("models/m.yaml", c.text);
    EXPECT_FALSE(bad.mesh) << c.text;
    EXPECT_EQ(bad.first_error().substr(0, std::string(c.error).size()), c.error) << c.text;
  }
}

// Builds a Body with no parent and a Head riding on it, with one skin part and one plain part. The
// order is relied on below: parts[0] is the skin part, parts[1] the eye, and entry 1 of the child
// objects is Head.
std::shared_ptr<const wb::Mesh> creature() {
  auto mesh = std::make_shared<wb::Mesh>();
  mesh->children = {{"Body", -1, {0, 1, 0}}, {"Head", 0, {0, 0.5f, 1}}};
  wb::MeshPart body;
  body.child = 0;
  body.skin = true;
  auto own = std::make_shared<wb::Material>();
  own->colour = {0.2f, 0.8f, 0.2f, 1.0f};
  body.material = own;
  wb::MeshPart eye;
  eye.child = 1;
  auto black = std::make_shared<wb::Material>();
  black->colour = {0, 0, 0, 1};
  eye.material = black;
  mesh->parts = {body, eye};
  return mesh;
}

// The mesh names Body and Head but the scene already has a Body, so only Head has to be made, and
// under the existing Body. That is why the root still has a single child afterwards.
TEST(ModelComponent, MakesTheNamedChildrenInTheirRestPoseAndKeepsOnesThatExist) {
  wb::World world;
  wb::Object& root = world.create_object("Goat");
  wb::Object& own_head = world.create_object("Body", &root);  // written in the scene
  // Chosen to differ from the mesh's rest position for Body, (0, 1, 0), so overwriting the scene's
  // pose would show.
  own_head.transform().set_local_position({5, 5, 5});
  auto& model = root.add<wb::Model>();
  model.set_mesh(creature());
  world.awaken(root);
  world.frame(1.0 / 60.0);

  ASSERT_EQ(root.children().size(), 1u) << "Body already existed";
  EXPECT_EQ(root.find_child("Body"), &own_head);
  EXPECT_EQ(own_head.transform().local_position(), wb::Vec3(5, 5, 5)) << "kept its own pose";
  wb::Object* head = root.find_path("Body/Head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->transform().local_position(), wb::Vec3(0, 0.5f, 1));
  const auto& children = model.child_objects();
  ASSERT_EQ(children.size(), 2u);
  // The child objects keep the order of the mesh's children, including those found and not made,
  // so a part's child index can be used on either list.
  EXPECT_EQ(children[1].get(), head);
}

// The object is awake before it has a mesh, the opposite order to the test above, and no frame is
// run in between, so set_mesh itself has to make the children.
TEST(ModelComponent, AMeshSetAfterCreationMakesItsChildrenAtOnce) {
  wb::World world;
  wb::Object& root = world.create_object("Goat");
  auto& model = root.add<wb::Model>();
  world.awaken(root);
  EXPECT_TRUE(model.child_objects().empty());
  model.set_mesh(creature());
  // Nothing has to draw first: the world holds the parts for clips to animate.
  ASSERT_EQ(model.child_objects().size(), 2u);
  EXPECT_NE(root.find_path("Body/Head"), nullptr);
  EXPECT_EQ(model.child_objects()[1].get(), root.find_path("Body/Head"));
}

// part_material picks between the part's own look and the model's material: the latter is used
// when it is set and the part is marked as skin. The eye must stay black throughout.
TEST(ModelComponent, AMaterialDressesTheSkinPartsOnly) {
  wb::World world;
  wb::Object& root = world.create_object("Snake");
  auto& model = root.add<wb::Model>();
  model.set_mesh(creature());
  world.awaken(root);
  const wb::MeshPart& body = model.mesh()->parts[0];
  const wb::MeshPart& eye = model.mesh()->parts[1];
  EXPECT_FLOAT_EQ(model.part_material(body).colour.g, 0.8f) << "no skin: its own look";

  auto skin = std::make_shared<wb::Material>();
  skin->colour = {0.9f, 0.4f, 0.1f, 1.0f};
  model.set_material(skin);
  // Compares addresses, so the very material that was set must come back, not one that merely has
  // equal colours.
  EXPECT_EQ(&model.part_material(body), skin.get());
  // The skin's red is 0.9, so a 0 here shows that the eye kept its own material.
  EXPECT_FLOAT_EQ(model.part_material(eye).colour.r, 0.0f);

  // Through the registry, as a scene file or the runner's `set` writes it.
  const wb::FieldInfo* field = wb::Model::static_type().find_field("material");
  ASSERT_NE(field, nullptr);
  // Writing an empty asset pointer takes the material off again, so clearing through the registry
  // has to be accepted as well as setting.
  field->set(model, wb::Value(wb::AssetPtr()));
  EXPECT_EQ(model.material(), nullptr);
  field->set(model, wb::Value(wb::AssetPtr(skin)));
  EXPECT_EQ(model.material(), skin);
}

// Sets a camera 6 behind and 3 above a player at the origin, looking at a point 1 above it.
// Smoothing and trailing keep their defaults, and the tests that need other values set them before
// their first frame.
class FollowCameraTest : public ::testing::Test {
 protected:
  FollowCameraTest()
      : player_(world_.create_object("Player")), eye_(world_.create_object("Camera")) {
    camera_ = &eye_.add<wb::FollowCamera>();
    camera_->target = player_.ref();
    camera_->distance = 6.0f;
    camera_->height = 3.0f;
    camera_->look_height = 1.0f;
    world_.awaken(player_);
    world_.awaken(eye_);
  }
  // Steps at sixty frames a second, so 240 frames are four seconds of easing.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_.frame(1.0 / 60.0);
    }
  }
  // Must stay declared before the two references: members are initialised in this order, and both
  // objects are created from the world.
  wb::World world_;
  wb::Object& player_;
  wb::Object& eye_;
  wb::FollowCamera* camera_;
};

// The player at x = 10 faces +X, so 6 behind it is x = 10 - 6 = 4, at height 3. No easing shows
// although smoothing is left on, because the first frame places the camera directly.
TEST_F(FollowCameraTest, SnapsBehindAndAboveTheTargetLookingAtIt) {
  player_.transform().set_position({10, 0, 0});
  player_.transform().set_rotation(wb::euler_degrees({0, 90, 0}));  // facing +X
  frames(1);
  wb::Vec3 eye = eye_.transform().position();
  EXPECT_NEAR(eye.x, 4.0f, 1e-4f);
  EXPECT_NEAR(eye.y, 3.0f, 1e-4f);
  EXPECT_NEAR(eye.z, 0.0f, 1e-4f);
  wb::Vec3 towards = glm::normalize(wb::Vec3(10, 1, 0) - eye);
  // Both vectors have length 1, so a dot product of 1 means they point the same way.
  EXPECT_NEAR(glm::dot(eye_.transform().forward(), towards), 1.0f, 1e-4f);
}

// The first frame uses up the snap and puts the camera at z = -6. The player's jump to z = 10
// moves its goal to 10 - 6 = 4, so after one more frame it must lie strictly between the two.
TEST_F(FollowCameraTest, EasesAfterATargetThatMovesAndStaysWithoutOne) {
  frames(1);
  wb::Vec3 start = eye_.transform().position();
  player_.transform().set_position({0, 0, 10});
  frames(1);
  wb::Vec3 after_one = eye_.transform().position();
  EXPECT_GT(after_one.z, start.z) << "follows";
  EXPECT_LT(after_one.z, 4.0f) << "but eases rather than jumps";
  frames(240);
  EXPECT_NEAR(eye_.transform().position().z, 4.0f, 1e-3f) << "settles behind the target";

  camera_->target = wb::ObjectRef();
  wb::Vec3 resting = eye_.transform().position();
  frames(10);
  // Exact equality is meant here: without a target the camera must not be written to, not even
  // with a tiny drift.
  EXPECT_EQ(eye_.transform().position(), resting);
}

// The same jump as in the easing test, but the goal of z = 4 is reached in a single frame.
TEST_F(FollowCameraTest, NoSmoothingFollowsExactly) {
  camera_->smoothing = 0.0f;
  frames(1);
  player_.transform().set_position({0, 0, 10});
  frames(1);
  EXPECT_NEAR(eye_.transform().position().z, 4.0f, 1e-4f);
}

// With trail set, the camera's side of the target comes from where the target has moved, not from
// where it faces. Turning on the spot must therefore change nothing, while walking swings the
// camera round.
TEST_F(FollowCameraTest, TrailingStaysPutAsTheTargetTurnsAndComesBehindTheWayItGoes) {
  camera_->trail = true;
  camera_->smoothing = 0.0f;
  frames(1);  // the first step snaps behind the target's forward (+Z)
  const wb::Vec3 start = eye_.transform().position();
  EXPECT_NEAR(start.z, -6.0f, 1e-4f);
  // Turned round in place: the camera stays where it is, looking at the target.
  player_.transform().set_rotation(wb::euler_degrees({0, 180, 0}));
  frames(5);
  EXPECT_NEAR(glm::length(eye_.transform().position() - start), 0.0f, 1e-4f);
  // Walking off along +X, it is towed round behind the way the target goes.
  for (int step = 1; step <= 300; ++step) {
    player_.transform().set_position({0.1f * static_cast<float>(step), 0, 0});
    // A frame follows each small step because the towing builds up along the path: 300 steps of
    // 0.1 make a walk of 30, five times the camera's distance.
    frames(1);
  }
  const wb::Vec3 eye = eye_.transform().position();
  const wb::Vec3 at = player_.transform().position();
  EXPECT_NEAR(glm::length(wb::Vec2(eye.x - at.x, eye.z - at.z)), 6.0f, 1e-3f) << "at its distance";
  // At a flat distance of 6, being more than 5.9 behind leaves at most about 1.1 sideways, the
  // root of 36 - 34.81, so the camera has come nearly straight behind.
  EXPECT_LT(eye.x, at.x - 5.9f) << "behind the way it walks";
  EXPECT_NEAR(eye.y, 3.0f, 1e-4f);
}

// Pixels count from the top left corner with y growing downwards. On 1280 by 720 the 45 degrees
// reach half the height, 360 pixels, in every direction, so a point 45 degrees to the right lands
// at 640 + 360 = 1000, short of the right edge.
TEST(ScreenPoint, WherePointsShowOnTheScreenAsTheRendererDrawsThem) {
  wb::World world;
  wb::Object& eye = world.create_object("Eye");
  wb::Camera& camera = eye.add<wb::Camera>();
  camera.field_of_view = 90.0f;  // the shorter side spans 45 degrees each way
  world.awaken(eye);
  const wb::Vec2 landscape(1280, 720);
  const struct {
    wb::Vec3 point;
    std::optional<wb::Vec2> pixel;
  } cases[] = {
      {{0, 0, 10}, wb::Vec2(640, 360)},         // straight ahead: the middle
      {{0, 10, 10}, wb::Vec2(640, 0)},          // 45 degrees up: the top edge
      {{0, -10, 10}, wb::Vec2(640, 720)},       // 45 degrees down: the bottom edge
      {{10, 0, 10}, wb::Vec2(640 + 360, 360)},  // 45 degrees right: as far as the height
      {{0, 0, -10}, std::nullopt},              // behind the eye
  };
  for (const auto& c : cases) {
    const std::optional<wb::Vec2> at = wb::screen_point(camera, c.point, landscape);
    // Asserting that both sides agree makes it enough to test one of them before reading the two
    // pixels below.
    ASSERT_EQ(at.has_value(), c.pixel.has_value()) << c.point.x << " " << c.point.y;
    if (at) {
      EXPECT_NEAR(at->x, c.pixel->x, 0.01f) << c.point.x << " " << c.point.y;
      EXPECT_NEAR(at->y, c.pixel->y, 0.01f) << c.point.x << " " << c.point.y;
    }
  }
  // Held upright the field of view spans the width: 45 degrees right is the right edge.
  const std::optional<wb::Vec2> upright = wb::screen_point(camera, {10, 0, 10}, {720, 1280});
  ASSERT_TRUE(upright);
  // The width of 720 is now the shorter side: 360 for the middle plus 360 for 45 degrees.
  EXPECT_NEAR(upright->x, 720.0f, 0.01f);
  // Turned to face +X, a point ahead shows in the middle.
  eye.transform().set_rotation(wb::euler_degrees({0, 90, 0}));
  const std::optional<wb::Vec2> turned = wb::screen_point(camera, {10, 0, 0}, landscape);
  ASSERT_TRUE(turned);
  EXPECT_NEAR(turned->x, 640.0f, 0.01f);
}

}  // namespace
