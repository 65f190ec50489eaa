#pragma once
// Private to wb_physics: the broadphase that keeps placed colliders from walking the tree.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace wb::physics_detail {

// Bullet's tree broadphase, except where a static-group proxy (a placed collider, a trigger
// volume or a kinematic body) moves. Such a proxy pairs only with proxies outside the static
// group (bodies and movers; its mask leaves out its own group), yet the tree broadphase walks
// both trees for every moved box, meeting each neighbour on the way. Creatures that carry
// colliders and crowd round the player made that walk cost O(N) a move and O(N²) a frame.
// Here a moved static box is tested against the few proxies outside the static group only.
class PairingBroadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max,
                                 int shape_type, void* user, int group, int mask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
               btDispatcher* dispatcher) override;

  // Proxies outside the static group, which a moved static box is tested against.
  const std::vector<btBroadphaseProxy*>& movers() const { return movers_; }

 private:
  static bool pairs_only_with_movers(const btBroadphaseProxy& proxy);

  std::vector<btBroadphaseProxy*> movers_;
};

}  // namespace wb::physics_detail
