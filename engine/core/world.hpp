#pragma once
// The world: every live scene object, the frame loop, time, delayed calls, wait routines,
// scene loading and the find indexes.
//
// One frame (World::frame), in this order:
//   0. the systems' frame start: input queued since the last frame is flushed (stage input);
//   1. a scene load requested last frame: the old scene's objects are disabled and
//      removed (kept-across-loads objects stay); the new scene's are created (creation,
//      then enable hooks, per active object in file order); systems hear on_scene_loaded;
//   2. fixed physics steps: as many 0.02 s steps as the scaled time allows; each runs the
//      physics-step hooks, then the systems' physics step (which dispatches trigger
//      entries after stepping); none while the scale is 0;
//   3. scene-start hooks of live components that have not started;
//   4. per-frame hooks of live, started components; then the systems' frame update;
//   5. delayed calls whose time has come, then wait routines whose wait is over, each in
//      the order they became due;
//   6. after-frame hooks; then the systems' after-frame update (animation is sampled here);
//   7. removals requested this frame take effect; the main-thread queue is drained.
// Rendering, where there is a window, follows. In each pass the systems run by stage
// (stage.hpp). While a system holds the world still, a frame runs its frame-start pass
// (input is flushed) and then only the systems' still-frame work (System::holds_still).
//
// Main thread only, except main_thread_queue().post().

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/assert.hpp"
#include "engine/core/common_values.hpp"
#include "engine/core/component.hpp"
#include "engine/core/find_index.hpp"
#include "engine/core/frame_phases.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/system.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

namespace wb {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Runs one frame whose real length was `real_seconds` (a still frame while a system holds
  // the world still, System::holds_still).
  void frame(double real_seconds);
  bool held_still() const;
  // From now on each frame adds its time by phase to `times`; nullptr (the start) stops it.
  // The world does not own the tally.
  void measure_phases(FramePhaseTimes* times) { phase_times_ = times; }

  // --- objects -----------------------------------------------------------------------
  // Makes an object that is not yet awake: no hook runs until awaken() (or until it is
  // parented under an awake object and that object's tree is awoken). Build a tree, then
  // awaken its root. With a parent that is already awake, the object is awake at once.
  Object& create_object(std::string name, Object* parent = nullptr);
  // Wakes a tree made with create_object: creation and enable hooks for its active objects,
  // in depth-first order.
  void awaken(Object& root);
  // Builds a copy of a template at a position and rotation and wakes it. nullptr when the
  // template could not be built.
  Object* spawn(const Template& templ, const Vec3& position, const Quat& rotation);
  // Removes the object and its subtree at the end of this frame, or after `delay` seconds of
  // scaled time (then at the end of the frame in which the delay runs out).
  void remove(Object& object, double delay = 0.0);
  // Marks the object's root to survive scene loads.
  void keep_across_loads(Object& object);
  // Root objects in creation order (scene objects and kept objects alike).
  const std::vector<Object*>& roots() { return roots_; }
  std::span<const Object* const> roots() const { return {roots_.data(), roots_.size()}; }
  // Resolves a handle; nullptr when the object no longer exists.
  Object* resolve(ObjectId id);
  const Object* resolve(ObjectId id) const { return mutable_self().resolve(id); }
  // "/Canvas/Menu/Play" → the object, searching the roots by name.
  Object* find_path(std::string_view path);
  const Object* find_path(std::string_view path) const { return mutable_self().find_path(path); }

  // --- moves -------------------------------------------------------------------------
  // For the one system that mirrors transforms into a world of its own (physics), so that
  // bringing it up to date costs what it mirrors and moved, rather than what exists or what
  // moved: it marks the objects it mirrors (mirror), and its listener hears at once of
  // every setting of the transform of a marked object or of one with a marked object below
  // it (whose children moved with it). Marks are counted (an object may be mirrored for
  // several reasons) and go with an object to another parent. Main thread only; on_moved
  // must not change the world.
  class MoveListener {
   public:
    virtual ~MoveListener() = default;
    virtual void on_moved(Object& object) = 0;
  };
  void set_move_listener(MoveListener* listener) { move_listener_ = listener; }
  void mirror(Object& object);
  void stop_mirroring(Object& object);

  // --- find --------------------------------------------------------------------------
  // Each find has a const form for readers of a const World (the draw): it hands out the
  // same objects and components, read-only.
  //
  // The first component of exactly this type on an active object, or nullptr. O(1).
  Component* find(const TypeInfo& type);
  const Component* find(const TypeInfo& type) const { return mutable_self().find(type); }
  template <typename T>
  T* find() {
    return static_cast<T*>(find(T::static_type()));
  }
  template <typename T>
  const T* find() const {
    return static_cast<const T*>(find(T::static_type()));
  }
  // Every component of this type on an active object (order unspecified but deterministic),
  // for a range-for. The loop may switch objects on and off or remove them: components that
  // leave are skipped, those that arrive are not visited by this loop (find_index.hpp).
  FoundComponents<Component> find_all(const TypeInfo& type) {
    return FoundComponents<Component>(find_list(type));
  }
  FoundComponents<const Component> find_all(const TypeInfo& type) const {
    return FoundComponents<const Component>(find_list(type));
  }
  template <typename T>
  FoundComponents<T> find_all() {
    return FoundComponents<T>(find_list(T::static_type()));
  }
  template <typename T>
  FoundComponents<const T> find_all() const {
    return FoundComponents<const T>(find_list(T::static_type()));
  }
  // The first active object with this tag, or nullptr. O(1).
  Object* find_with_tag(std::string_view tag) {
    const std::vector<Object*>& all = find_all_with_tag(tag);
    return all.empty() ? nullptr : all.front();
  }
  const Object* find_with_tag(std::string_view tag) const {
    return mutable_self().find_with_tag(tag);
  }
  // Asked again and again for the same tag (every enemy finds the player every frame), so
  // the tag found last is compared here, where the caller's tag is often known.
  const std::vector<Object*>& find_all_with_tag(std::string_view tag) {
    if (last_tag_ && std::string_view(last_tag_->first) == tag) {
      return last_tag_->second;
    }
    return find_all_with_new_tag(tag);
  }
  std::span<const Object* const> find_all_with_tag(std::string_view tag) const {
    const std::vector<Object*>& all = mutable_self().find_all_with_tag(tag);
    return {all.data(), all.size()};
  }

  // --- scenes ------------------------------------------------------------------------
  BuildList& build_list() { return build_list_; }
  const BuildList& build_list() const { return build_list_; }
  // Requests a load that takes effect at the start of the next frame, replacing the
  // current scene. A scene that is not in the build list logs an error, returns false and
  // leaves the current scene running. The latest request of a frame wins.
  bool load_scene(int build_number);
  bool load_scene(std::string_view name);
  const ActiveScene& active_scene() const { return active_scene_; }
  bool scene_load_pending() const { return pending_load_.has_value(); }
  // Why the last scene load built nothing: its builder's own lines (a scene file's
  // "file:line:column: ..." errors), then "scene N 'NAME' could not be built". Empty while
  // the last load built its scene. A scene that fails is an error of the run, never an empty
  // world passing for the scene: the faces end on it or say so on screen.
  const std::vector<std::string>& scene_errors() const { return scene_errors_; }
  // For a scene's builder that is about to fail: a line saying why.
  void report_scene_error(std::string line) { scene_errors_.push_back(std::move(line)); }

  // --- time --------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  // The world's one T, shared by every instance of a type in this world (common_values.hpp).
  template <typename T>
  T& common() {
    return common_.get<T>();
  }
  MainThreadQueue& main_thread_queue() { return queue_; }

  // Delayed calls of an operation by name, on a component; they keep waiting while the
  // object is inactive and die with the component. False (and an error line) when the
  // component's type has no such operation.
  bool call_later(Component& target, std::string_view operation, double delay,
                  std::int32_t arg = 0);
  void cancel_calls(Component& target, std::string_view operation);
  // The same, naming the operation by member pointer: the compiler checks that it exists on
  // the target's type and takes what is passed; the operation need not be registered.
  // Such calls are withdrawn by the same member pointer.
  template <typename T>
  void call_later(T& target, void (T::*operation)(), double delay) {
    schedule_member(target, MemberCall::of(operation), delay, 0);
  }
  template <typename T>
  void call_later(T& target, void (T::*operation)(std::int32_t), double delay, std::int32_t arg) {
    schedule_member(target, MemberCall::of(operation), delay, arg);
  }
  template <typename T, typename Op>
  void cancel_calls(T& target, Op T::*operation) {
    cancel_member(target, MemberCall::of(operation));
  }
  // Number of pending delayed calls of `operation` on `target` (tests, the console).
  int pending_calls(const Component& target, std::string_view operation) const;
  void start_routine(Component& owner, Routine routine, std::string_view name = {});
  void stop_routines(Component& owner);
  int running_routines(const Component& owner) const;

  // --- systems -----------------------------------------------------------------------
  // The system joins the frame at its stage, after the systems of that stage already
  // installed; the installation order of different stages does not matter.
  template <typename T>
  T& add_system(std::unique_ptr<T> system) {
    T& ref = *system;
    set_system_of_type(typeid(T), system.get());
    insert_system(std::move(system));
    ref.on_added(*this);
    return ref;
  }
  // From now on `system` hears when a component of exactly this type becomes live and when
  // it stops (System::on_component_live / on_component_stopped). Components already live
  // are not told again.
  void watch_lifetimes(const TypeInfo& type, System& system);
  // Components ask for their system in their hooks, many times a frame: a short list
  // compared by address (hashing a type_index hashes the type's name).
  template <typename T>
  const T* system() const {
    return mutable_self().system<T>();
  }
  template <typename T>
  T* system() {
    const std::type_info& wanted = typeid(T);
    for (const SystemOfType& s : systems_by_type_) {
      if (s.type == &wanted) {
        return static_cast<T*>(s.system);
      }
    }
    for (const SystemOfType& s : systems_by_type_) {
      if (*s.type == wanted) {  // the same type seen through another copy of its type_info
        return static_cast<T*>(s.system);
      }
    }
    return nullptr;
  }

  // Called by the physics system after a step for each contact that began: trigger-entry
  // hooks of both objects' live components, each told the other object.
  void dispatch_trigger_entry(Object& a, Object& b);

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  friend struct ComponentDelete;

  // The const accessors share the lookups of the others; none of them changes the world.
  World& mutable_self() const { return const_cast<World&>(*this); }

  // Objects live in the world's pool of objects; this gives their room back.
  struct ObjectDelete {
    void operator()(Object* object) const noexcept;
  };
  using ObjectPtr = std::unique_ptr<Object, ObjectDelete>;
  struct Slot {
    ObjectPtr object;
    std::uint32_t generation = 1;
  };
  // Room for a component of a C++ type, from the pool of that type (made on first use);
  // `pool` names it for give_back_component_room.
  void* component_room(const std::type_info& type, std::size_t size, std::size_t alignment,
                       std::uint16_t& pool);
  void give_back_component_room(void* room, std::uint16_t pool);
  // An operation named by member pointer, kept without allocating: the pointer's bytes and a
  // function that knows its type.
  struct MemberCall {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    void (*invoke)(Component&, const MemberCall&, std::int32_t) = nullptr;

    template <typename T, typename Op>
    static MemberCall of(Op T::*operation) {
      static_assert(std::is_base_of_v<Component, T>, "a delayed call targets a component");
      using Pointer = Op T::*;
      static_assert(sizeof(Pointer) <= sizeof(bytes));
      MemberCall call;
      std::memcpy(call.bytes, &operation, sizeof(Pointer));
      call.invoke = [](Component& c, const MemberCall& self, std::int32_t arg) {
        Pointer op;
        std::memcpy(&op, self.bytes, sizeof(Pointer));
        if constexpr (std::is_invocable_v<Pointer, T&>) {
          (void)arg;
          (static_cast<T&>(c).*op)();
        } else {
          (static_cast<T&>(c).*op)(arg);
        }
      };
      return call;
    }
    bool same_as(const MemberCall& other) const {
      return invoke == other.invoke && std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
    }
  };
  struct DelayedCall {
    ComponentRef<Component> target;
    const OperationInfo* operation;  // by name; nullptr for a call by member pointer
    MemberCall member;
    std::int32_t arg;
    std::uint64_t sequence;
  };
  void schedule_member(Component& target, const MemberCall& call, double delay, std::int32_t arg);
  void cancel_member(Component& target, const MemberCall& call);
  struct RunningRoutine {
    ComponentRef<Component> owner;
    std::string name;
    Routine routine;
    double due;
    std::uint64_t wait_frame;
    std::uint64_t sequence;
  };
  struct PendingRemoval {
    ObjectRef object;
    double due;
  };

  // Activity bookkeeping, called by Object and Component.
  void component_attached(Component& component);
  void refresh_live(Component& component);
  void object_activity_changed(Object& object);
  void tag_changed(Object& object, const std::string& old_tag);
  void root_added(Object& object);
  void root_removed(Object& object);
  void transform_moved(Object& object);

  void perform_scene_load();
  void run_physics_steps();
  // Runs `part`, adding its time to `phase` while phases are measured.
  template <typename Part>
  void timed(FramePhase phase, Part&& part);
  void run_starts();
  // Runs `Hook` of every live, started component in hook list `list`, in creation order.
  template <void (Component::*Hook)()>
  void run_hook_list(int list);
  void run_due_calls();
  void run_due_routines();
  void apply_removals();
  void destroy_tree(Object& object);
  void wake(Object& object);
  void compact_hook_lists();

  void add_to_hook_lists(Component& c);
  void remove_from_hook_lists(Component& c);
  FindList* find_list(const TypeInfo& type) const;
  void add_to_find_index(Component& c);
  void remove_from_find_index(Component& c);
  void add_to_tag_index(Object& o);
  const std::vector<Object*>& find_all_with_new_tag(std::string_view tag);
  void remove_from_tag_index(Object& o);

  // Declared before the slots, so that every object and component has gone when they go.
  Pool object_pool_{sizeof(Object), alignof(Object)};
  std::vector<std::unique_ptr<Pool>> component_pools_;
  std::unordered_map<const std::type_info*, std::uint16_t> component_pool_of_;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  // Scratch of destroy_tree.
  std::vector<Object*> removal_subtree_;
  std::vector<ObjectPtr> removal_doomed_;
  std::vector<Object*> roots_;

  // Per-hook lists (frame, after-frame, physics step); removed entries are nulled and the
  // lists compacted at the end of the frame so that hooks keep their creation order.
  std::vector<Component*> hook_lists_[3];
  bool hook_lists_dirty_ = false;
  std::vector<ComponentRef<Component>> start_queue_;

  // Mutable: a reader of find_all holds its list's shape while it reads.
  mutable std::unordered_map<const TypeInfo*, FindList> find_index_;
  // Looked up by string_view without making a string: behaviours find the player by tag
  // every frame.
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view tag) const {
      return std::hash<std::string_view>{}(tag);
    }
  };
  std::unordered_map<std::string, std::vector<Object*>, TagHash, std::equal_to<>> tag_index_;
  // The entry of the tag found last: most finds by tag ask for the same one (the player)
  // again and again, and a comparison costs less than hashing. Entries of the index are never
  // erased, so the pointer stays good.
  const std::pair<const std::string, std::vector<Object*>>* last_tag_ = nullptr;

  BuildList build_list_;
  std::optional<int> pending_load_;  // build number
  std::vector<std::string> scene_errors_;
  ActiveScene active_scene_;

  Time time_;
  FramePhaseTimes* phase_times_ = nullptr;
  Random random_;
  CommonValues common_;
  MainThreadQueue queue_;

  std::multimap<std::pair<double, std::uint64_t>, DelayedCall> calls_;
  std::vector<RunningRoutine> routines_;
  std::uint64_t next_sequence_ = 1;
  std::vector<PendingRemoval> removals_;
  MoveListener* move_listener_ = nullptr;

  std::vector<std::unique_ptr<System>> systems_;  // by stage
  struct SystemOfType {
    const std::type_info* type;
    System* system;
  };
  void insert_system(std::unique_ptr<System> system);
  // Runs a hook of every system, stage by stage, each timed in its stage's phase.
  template <typename... Args>
  void run_systems(void (System::*hook)(World&, Args...), Args... args);
  // The latest system added of each type.
  void set_system_of_type(const std::type_info& type, System* system);
  std::vector<SystemOfType> systems_by_type_;
  std::unordered_map<const TypeInfo*, std::vector<System*>> lifetime_watchers_;
};

// Component::call_later by member pointer needs the World, so it is defined here.
// A member of another type than this component's is broken wiring: refused rather than
// called on the wrong object.
template <typename T>
void Component::call_later(void (T::*operation)(), double delay) {
  T* self = dynamic_cast<T*>(this);
  if (WB_ASSERT(self, "a component calls later an operation of its own type")) {
    world().call_later(*self, operation, delay);
  }
}
template <typename T>
void Component::call_later(void (T::*operation)(std::int32_t), double delay, std::int32_t arg) {
  T* self = dynamic_cast<T*>(this);
  if (WB_ASSERT(self, "a component calls later an operation of its own type")) {
    world().call_later(*self, operation, delay, arg);
  }
}

}  // namespace wb
