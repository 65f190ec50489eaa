#include "pairing_broadphase.hpp"

#include <algorithm>

namespace wb::physics_detail {

bool PairingBroadphase::pairs_only_with_movers(const btBroadphaseProxy& proxy) {
  return (proxy.m_collisionFilterGroup & btBroadphaseProxy::StaticFilter) != 0 &&
         (proxy.m_collisionFilterMask & btBroadphaseProxy::StaticFilter) == 0;
}

btBroadphaseProxy* PairingBroadphase::createProxy(const btVector3& aabb_min,
                                                  const btVector3& aabb_max, int shape_type,
                                                  void* user, int group, int mask,
                                                  btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy =
      btDbvtBroadphase::createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
  if (proxy && !pairs_only_with_movers(*proxy)) {
    movers_.push_back(proxy);
  }
  return proxy;
}

void PairingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (const auto found = std::find(movers_.begin(), movers_.end(), proxy); found != movers_.end()) {
    *found = movers_.back();
    movers_.pop_back();
  }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void PairingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min,
                                const btVector3& aabb_max, btDispatcher* dispatcher) {
  if (!pairs_only_with_movers(*proxy)) {
    btDbvtBroadphase::setAabb(proxy, aabb_min, aabb_max, dispatcher);
    return;
  }
  // The tree is refitted as usual, with the walk deferred; the deferred walk itself never
  // runs, as collide() walks the trees only while every move is deferred.
  const bool deferred = m_deferedcollide;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, aabb_min, aabb_max, dispatcher);
  m_deferedcollide = deferred;
  const btDbvtVolume& box = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
  for (btBroadphaseProxy* mover : movers_) {
    if (Intersect(box, static_cast<btDbvtProxy*>(mover)->leaf->volume)) {
      // The cache checks the groups and masks, and keeps one pair however often it is met.
      m_paircache->addOverlappingPair(proxy, mover);
    }
  }
}

}  // namespace wb::physics_detail
