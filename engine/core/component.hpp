#pragma once
// Components and behaviours: the pieces attached to scene objects.
//
// Every hook is optional; the frame loop visits a hook only for types that override it
// (see describe.hpp). Hooks run on the main thread, in the order of the frame described in
// world.hpp. A component lives exactly as long as its object.

#include <cstdint>
#include <string_view>

#include "engine/core/handles.hpp"
#include "engine/core/type_info.hpp"

namespace wb {

class Object;
class World;
class Routine;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& type() const = 0;

  Object& object() const { return *object_; }
  World& world() const;

  // The component's own switch. Switching it runs the enable or disable hook when the
  // object is active in the hierarchy.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy: its hooks run.
  bool live() const { return live_; }

  // --- hooks -------------------------------------------------------------------------
  // Once, when the object is first active in the hierarchy (even if this is disabled).
  virtual void on_create() {}
  // Each time the component becomes live.
  virtual void on_enable() {}
  // Once, before the first per-frame hook, in the frame after (or of) becoming live.
  virtual void on_start() {}
  virtual void on_frame() {}
  // After every per-frame hook, delayed call and wait routine of the frame.
  virtual void on_after_frame() {}
  // Each fixed physics step (0.02 s of scaled time), before the physics world steps.
  virtual void on_physics_step() {}
  // When `other` starts to overlap a trigger volume that this object takes part in.
  virtual void on_trigger_entry(Object& other) { (void)other; }
  // Each time the component stops being live.
  virtual void on_disable() {}
  // Once, when the object is removed (or the scene goes), if on_create ran.
  virtual void on_remove() {}

  // --- time helpers ------------------------------------------------------------------
  // Schedules the operation `name` of this component after `delay` seconds of scaled
  // time. False (and an error line) when the type has no such operation.
  bool call_later(std::string_view name, double delay, std::int32_t arg = 0);
  // Withdraws every pending delayed call of `name` on this component.
  void cancel_calls(std::string_view name);
  // Schedules an operation named by member pointer, `call_later(&Door::close, 2)`:
  // checked by the compiler. Called from the component itself, whose type T must be (world.hpp
  // defines these).
  template <typename T>
  void call_later(void (T::*operation)(), double delay);
  template <typename T>
  void call_later(void (T::*operation)(std::int32_t), double delay, std::int32_t arg);
  // Starts a wait routine owned by this component; it runs at once up to its first wait.
  void start_routine(Routine routine, std::string_view name = {});

 private:
  friend class Object;
  friend class World;
  friend class FindList;
  friend struct ComponentDelete;

  Object* object_ = nullptr;
  // The two flags every hook pass tests sit side by side, so the test reads them at once.
  bool live_ = false;
  bool started_ = false;
  bool enabled_ = true;
  bool created_ = false;
  bool start_queued_ = false;
  std::uint16_t pool_ = 0;  // the world's pool its room came from (World::component_room)
  // Positions in the world's per-hook lists and find index (maintained by World).
  std::uint32_t hook_slot_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
  std::uint32_t find_slot_ = UINT32_MAX;
};

// Declares the type() override of a component class; the class then defines
// `static const wb::TypeInfo& static_type();` (see describe.hpp).
#define WB_TYPE(T)                              \
 public:                                        \
  static const ::wb::TypeInfo& static_type();   \
  const ::wb::TypeInfo& type() const override { \
    return static_type();                       \
  }

}  // namespace wb
