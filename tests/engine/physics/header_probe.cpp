// Compiled by the header tests with only the public headers on the include path, as any
// target but wb_physics sees them: the public header compiles, the private one is not found.
#ifdef PROBE_PRIVATE
#include "engine/physics/private/physics_internal.hpp"
#else
#include "engine/physics/physics_world.hpp"
#endif
