#pragma once
// Keeping the player in sight: which props stand between the eye and the followed target.
//
// A prop blocks the view when its world bounds (Model::world_bounds, kept while it stands
// still) cross the line from the eye to the point a FollowCamera looks at. Bounds that hold
// that point (the ground under the player, a cage the player stands in) never block, and
// neither do the target's own parts, creatures (models with animated children: they stay
// solid so a fight reads) or props smaller than `kSmallProp` (a coin or a flower hides
// nothing). The ViewFade system fades blocking props (view_fade.hpp), so a pine between the
// camera and the snake no longer fills the screen.

#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/visual/bounds.hpp"

namespace wb {

class Model;
struct ModelBounds;
class Object;
class World;

// True when `bounds` stand between `eye` and `focus` and do not hold `focus`.
bool blocks_view(const Bounds& bounds, const Vec3& eye, const Vec3& focus);

// The line of sight of the world's first live camera that follows a target: its eye, the
// point it looks at and the target object. nullopt without such a camera.
struct SightLine {
  Vec3 eye{0.0f};
  Vec3 focus{0.0f};
  const Object* target = nullptr;
  Segment segment;  // from the eye to the focus
};
std::optional<SightLine> follow_sight_line(const World& world);

// True when `object` is `target` or lies below it.
bool is_part_of(const Object& object, const Object& target);

// Props whose largest extent is below this (metres) never block.
inline constexpr float kSmallProp = 0.8f;

// The whole rule for one model: shown, a prop (not the target, not a creature, not small)
// and its bounds block the sight line.
bool hides_target(const Model& model, const SightLine& sight);
// The last part of that rule, for a shown prop that is not the target's and whose bounding
// sphere the line crosses: it is not small and its box blocks the line.
bool bounds_block_sight(const ModelBounds& bounds, const SightLine& sight);

// The models that block the sight line, for tests and tools (ViewFade asks per model).
std::vector<Model*> blocking_models(World& world);

}  // namespace wb
