// The combat templates as the content folder has them: each dead body carries the parts of
// its living model under the same names (so a death replacement poses it part by part),
// the burst flings six bodies, and the fireball flies with a trigger volume and a body.
// Every creature of the levels stands in a collider fitted to its model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/visual/mesh.hpp"
#include "engine/visual/model.hpp"
#include "engine/visual/occlusion.hpp"
#include "game/combat/attack.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

class CombatContent : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SOURCE();
    game_.emplace(1, "Sample");
    ASSERT_TRUE(game_->opened());
    game_->frames(1);
  }
  Session& session() { return game_->session(); }
  wb::Object* spawn(const std::string& path) {
    auto templ = session().content()->find_template(path);
    EXPECT_NE(templ, nullptr) << path;
    return templ ? session().world().spawn(*templ, wb::Vec3(0.0f), wb::identity_rotation())
                 : nullptr;
  }

  std::optional<test::FreshGame> game_;
};

// "Body/Head/Jaw"-style paths of every descendant.
void collect(const wb::Object& o, const std::string& prefix, std::vector<std::string>& out) {
  for (const wb::Object* child : o.children()) {
    out.push_back(prefix + child->name());
    collect(*child, prefix + child->name() + "/", out);
  }
}

TEST_F(CombatContent, EveryDeadBodyHasTheLivingModelsPartsByName) {
  for (const char* model :
       {"goat", "wolf", "fox", "rat", "zombie", "rabbit", "deer", "bear", "boar"}) {
    wb::Object& living = session().world().create_object(std::string("Living_") + model);
    living.add<wb::Model>().set_mesh(std::dynamic_pointer_cast<const wb::Mesh>(
        session().content()->asset(std::string("models/") + model)));
    session().world().awaken(living);
    wb::Object* dead = spawn(std::string("templates/deadbody_") + model);
    ASSERT_NE(dead, nullptr);
    std::vector<std::string> living_parts, dead_parts;
    collect(living, "", living_parts);
    collect(*dead, "", dead_parts);
    EXPECT_FALSE(living_parts.empty()) << model;
    EXPECT_EQ(dead_parts, living_parts) << model;
  }
}

TEST_F(CombatContent, BurstFlingsSixBodiesAndFireballCarriesATriggerAndABody) {
  wb::Object* burst = spawn("templates/burst");
  ASSERT_NE(burst, nullptr);
  int bodies = 0;
  for (const wb::Object* piece : burst->children()) {
    bodies += piece->get<wb::Body>() ? 1 : 0;
  }
  EXPECT_EQ(bodies, 6);
  wb::Object* ball = spawn("templates/fire_projectile");
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(ball->get<wb::SphereCollider>(), nullptr);
  EXPECT_TRUE(ball->get<wb::SphereCollider>()->trigger());
  ASSERT_NE(ball->get<wb::Body>(), nullptr);
  EXPECT_FALSE(ball->get<wb::Body>()->use_gravity());
}

// The box a collider fills in its object's own axes.
std::optional<wb::Bounds> local_box(const wb::Object& object) {
  if (const auto* box = object.get<wb::BoxCollider>()) {
    return wb::Bounds{box->center() - box->size() * 0.5f, box->center() + box->size() * 0.5f};
  }
  if (const auto* capsule = object.get<wb::CapsuleCollider>()) {
    const wb::Vec3 half(capsule->radius(), capsule->height() * 0.5f, capsule->radius());
    return wb::Bounds{capsule->center() - half, capsule->center() + half};
  }
  return std::nullopt;
}

// Every animal of every scene (the snakes stand in their walking capsule, which no upright
// shape could fit to a snake three metres long) stands in a box or capsule fitted to its
// model in its rest pose, to a few centimetres on every face: to what stands on the ground,
// its trunk and legs, while its head and tail reach out over the ground (a guard's arms
// too). So what stops the snake is what the player sees, and the snake still comes under a
// goat's chin into its bite band.
TEST_F(CombatContent, EveryAnimalStandsInAColliderFittedToItsModel) {
  constexpr float kFit = 0.06f;
  int animals = 0;
  for (const char* scene :
       {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "testScene"}) {
    test::FreshGame level(1, scene);
    ASSERT_TRUE(level.opened());
    level.frames(1);
    for (const wb::Component* c : level.world().find_all<wb::Model>()) {
      const auto& model = static_cast<const wb::Model&>(*c);
      const std::string mesh = model.mesh() ? model.mesh()->path() : "";
      const auto is_head = [](const wb::MeshChild& child) { return child.name == "Head"; };
      if (!model.object().get<wb::ClipAnimation>() || mesh == "models/snake" ||
          std::none_of(model.mesh()->children.begin(), model.mesh()->children.end(), is_head)) {
        continue;  // not an animal (a cage's door moves too)
      }
      const wb::Object& body = model.object();
      const bool on_child = !local_box(body) && body.parent();
      const wb::Object& holder = on_child ? *body.parent() : body;
      const std::string name = std::string(scene) + " " + holder.name();
      const std::optional<wb::Bounds> collider = local_box(holder);
      if (!collider) {
        ADD_FAILURE() << name << " (" << mesh << ") stands in no box or capsule";
        continue;
      }
      // The model in its rest pose, in the collider's axes.
      wb::Object& rest = level.world().create_object("Rest");
      rest.add<wb::Model>().set_mesh(model.mesh());
      level.world().awaken(rest);
      for (const char* reaching_out :
           {"Body/Head", "Body/Tail", "Hips/Torso/ArmL", "Hips/Torso/ArmR"}) {
        if (wb::Object* part = rest.find_path(reaching_out)) {
          part->set_active(false);
        }
      }
      const wb::ModelBounds* bounds = rest.get<wb::Model>()->world_bounds();
      ASSERT_NE(bounds, nullptr) << name;
      std::optional<wb::Bounds> fit = bounds->box;
      if (on_child) {
        const wb::Vec3 scale = body.transform().local_scale();
        const wb::Vec3 offset = body.transform().local_position();
        fit = wb::Bounds{fit->min * scale + offset, fit->max * scale + offset};
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(collider->min[axis], fit->min[axis], kFit) << name << " axis " << axis;
        EXPECT_NEAR(collider->max[axis], fit->max[axis], kFit) << name << " axis " << axis;
      }
      ++animals;
    }
  }
  EXPECT_GE(animals, 20);
}

// Level 1's prompt shows within 1 unit of its animal's spot: walking into the animal from
// any side, the snake stops where the prompt shows (the animals' bodies kept the snake
// further off than that from most sides).
TEST(LevelOnePrompts, ShowWhenTheSnakeWalksIntoItsAnimalFromAnySide) {
  SKIP_WITHOUT_SOURCE();
  constexpr double kDt = 1.0 / 60.0;
  test::FreshGame level(1, "Level1");
  ASSERT_TRUE(level.opened());
  level.frames(2);
  wb::World& world = level.world();
  auto* attack = world.find<game::attack>();
  ASSERT_NE(attack, nullptr);
  attack->ok();
  wb::Object* player = world.find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  auto* mover = player->get<wb::CharacterMover>();
  const struct {
    const char* animal;
    const char* prompt;
  } animals[] = {
      {"/Rat", "/Prompts/Pick"}, {"/Rabbit", "/Prompts/Pick1"}, {"/Fox", "/Prompts/Pick2"}};
  for (const auto& a : animals) {
    const wb::Vec3 spot = world.find_path(a.animal)->transform().position();
    for (int side = 0; side < 12; ++side) {
      const float angle = glm::radians(30.0f * static_cast<float>(side));
      const wb::Vec3 from(std::sin(angle), 0.0f, std::cos(angle));
      player->transform().set_position(spot + from * 2.5f);
      player->transform().set_rotation(wb::look_rotation(-from));
      // A second and a half of walking at the spot, at walking speed, as a player steers at it.
      for (int frame = 0; frame < 90; ++frame) {
        wb::Vec3 to = spot - player->transform().position();
        to.y = 0.0f;
        mover->move(glm::normalize(to) * static_cast<float>(3.0 * kDt));
        level.frames(1, kDt);
      }
      const float reached = wb::distance(player->transform().position(), spot);
      EXPECT_TRUE(world.find_path(a.prompt)->active_self())
          << a.animal << " from " << 30 * side << " degrees: stopped " << reached
          << " from its spot";
    }
  }
}

}  // namespace
}  // namespace app
