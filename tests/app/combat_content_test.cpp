// The combat templates as the content folder has them: each dead body carries the parts of
// its living model under the same names (so a death replacement poses it part by part),
// the burst flings six bodies, and the fireball flies with a trigger volume and a body.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/visual/mesh.hpp"
#include "engine/visual/model.hpp"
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

}  // namespace
}  // namespace app
