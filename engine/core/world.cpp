/*
 * Drives a scene world frame by frame and keeps the tables through which its parts find one
 * another. Objects sit in numbered slots whose generation rises when an object is destroyed, so a
 * stored handle resolves to that object or to nullptr. Activity changes pass through
 * object_activity_changed and refresh_live, which feed the indexes, the start queue and the
 * lifetime watchers; the hook passes then test the live and started flags. Hooks may create,
 * switch off or remove things while a list is walked, so the passes re-resolve handles and
 * hook-list entries are nulled in place. Destruction waits for the end of a frame or a scene load,
 * both through destroy_tree.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <ctime>

#include "engine/log/log.hpp"

namespace wb {
namespace {

// Scaled-time comparisons forgive the rounding of summed float frame times.
constexpr double kTimeEpsilon = 1e-6;
// A stall longer than this many fixed steps drops the rest rather than spiralling.
constexpr int kMaxStepsPerFrame = 50;

// These three values index kListHook, hook_lists_ and a component's hook_slot_ alike, so the order
// of kListHook has to follow them.
constexpr int kFrameList = 0;
constexpr int kAfterFrameList = 1;
constexpr int kPhysicsList = 2;
constexpr std::uint32_t kListHook[3] = {kHookFrame, kHookAfterFrame, kHookPhysicsStep};

// Returned by reference for an unknown tag, so it has to outlive the call.
const std::vector<Object*> kNoObjects;

}  // namespace

// The main thread's own processor time: measured phases leave out the time the thread
// waited for a core, which on a busy machine would swamp them. WebAssembly has no
// processor clock; the wall time of its one thread stands in.
double frame_phase_clock() {
#if defined(__EMSCRIPTEN__)
  constexpr clockid_t kClock = CLOCK_MONOTONIC;
#else
  constexpr clockid_t kClock = CLOCK_THREAD_CPUTIME_ID;
#endif
  timespec t{};
  clock_gettime(kClock, &t);
  // Whole and fractional seconds join in one double: tv_sec 2 with tv_nsec 500000000 gives 2.5.
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

World::World() = default;

World::~World() {
  // Systems that keep a record of components hear every live one stop while both still
  // stand; objects then go before systems, as they always have.
  for (Slot& slot : slots_) {
    if (!slot.object) {
      continue;
    }
    for (auto& c : slot.object->components_) {
      auto watchers = lifetime_watchers_.find(&c->type());
      if (c->live_ && watchers != lifetime_watchers_.end()) {
        for (System* system : watchers->second) {
          system->on_component_stopped(*c);
        }
      }
    }
  }
  // Tear down without hooks: the world is going, nobody may observe it any more.
  for (Slot& slot : slots_) {
    // Generations rise in a pass of their own, before the first object is destroyed, so a handle
    // used by a destructor resolves to nullptr even for an object whose turn has not come yet.
    if (slot.object) {
      ++slot.generation;
    }
  }
  for (Slot& slot : slots_) {
    slot.object.reset();
  }
}

// --- the frame -------------------------------------------------------------------------

template <typename Part>
void World::timed(FramePhase phase, Part&& part) {
  // With no tally set, the part runs without a clock being read.
  if (!phase_times_) {
    part();
    return;
  }
  const double start = frame_phase_clock();
  part();
  phase_times_->seconds[static_cast<std::size_t>(phase)] += frame_phase_clock() - start;
}

template <typename... Args>
void World::run_systems(void (System::*hook)(World&, Args...), Args... args) {
  for (auto& system : systems_) {
    timed(stage_phase(system->stage()), [&] { ((*system).*hook)(*this, args...); });
  }
}

bool World::held_still() const {
  return std::any_of(systems_.begin(), systems_.end(),
                     [](const std::unique_ptr<System>& s) { return s->holds_still(); });
}

void World::frame(double real_seconds) {
  run_systems(&System::on_frame_begin);
  if (held_still()) {
    // A negative length counts as 0 and a long stall is cut to kMaxFrame, as in a normal frame.
    const double length = std::clamp(real_seconds, 0.0, Time::kMaxFrame);
    for (auto& system : systems_) {
      system->on_still_frame(*this, length);
    }
    // Leaving here keeps the frame count, scaled time, delayed calls, removals and a requested
    // scene load exactly as they were until the world moves again.
    return;
  }
  ++time_.frame_count_;
  if (phase_times_) {
    ++phase_times_->frames;
  }
  // The load comes before time advances, so creation and enable hooks of the new scene still read
  // the previous frame's scaled time.
  if (pending_load_) {
    perform_scene_load();
  }

  double real = std::clamp(real_seconds, 0.0, Time::kMaxFrame);
  time_.real_frame_time_ = static_cast<float>(real);
  // Real time is clamped first and scaled second: 0.02 s at scale 0.5 adds 0.01 s to scaled time,
  // and a scale above 1 may exceed kMaxFrame.
  time_.frame_time_ = static_cast<float>(real * time_.scale_);
  time_.scaled_time_ += time_.frame_time_;

  // Physics steps run ahead of run_starts, so components that arrived with this frame's scene load
  // get no physics-step hook until the next frame.
  run_physics_steps();
  timed(FramePhase::behaviours, [this] {
    run_starts();
    run_hook_list<&Component::on_frame>(kFrameList);
  });
  run_systems(&System::on_frame, time_.frame_time_);
  timed(FramePhase::behaviours, [this] {
    run_due_calls();
    run_due_routines();
    run_hook_list<&Component::on_after_frame>(kAfterFrameList);
  });
  run_systems(&System::on_after_frame, time_.frame_time_);
  // Compaction comes last, so hook entries nulled by the removals just applied are squeezed out in
  // this same frame. A removal requested by a drained job waits for the next frame's
  // apply_removals.
  timed(FramePhase::other, [this] {
    apply_removals();
    queue_.drain();
    compact_hook_lists();
  });
}

// Frame time is saved up and spent in fixed steps. From an empty accumulator, a 0.05 s frame with
// 0.02 s steps runs two steps and leaves 0.01 s for the next frame. At scale 0 the leftover stays
// untouched.
void World::run_physics_steps() {
  if (time_.scale_ <= 0.0f) {
    return;
  }
  time_.step_accumulator_ += time_.frame_time_;
  int steps = 0;
  // The epsilon lets 0.0199999 count as a full step; the accumulator then goes slightly negative,
  // so the borrowed time is paid back by the next frame.
  while (time_.step_accumulator_ + kTimeEpsilon >= Time::kFixedStep) {
    time_.step_accumulator_ -= Time::kFixedStep;
    // Fifty steps run at most; the pass that would be the fifty-first empties the accumulator
    // instead of stepping.
    if (++steps > kMaxStepsPerFrame) {
      time_.step_accumulator_ = 0.0;
      break;
    }
    timed(FramePhase::behaviours,
          [this] { run_hook_list<&Component::on_physics_step>(kPhysicsList); });
    run_systems(&System::on_physics_step, static_cast<float>(Time::kFixedStep));
  }
}

void World::run_starts() {
  // Starts may make more components live; those join the queue and start in this pass.
  // Components that wait (switched off before their start, such as a companion held until
  // it is freed) are kept in place at the front, so a settled frame allocates nothing.
  std::size_t waiting = 0;
  // The size is read again at each turn because on_start may append to the queue.
  for (std::size_t i = 0; i < start_queue_.size(); ++i) {
    Component* c = start_queue_[i].get();
    if (!c || c->started_) {
      continue;
    }
    if (!c->live_) {
      // The write position cannot pass the read position, so no unread entry is lost: with A and C
      // waiting and B ready, A B C becomes A C. The start_queued_ flag stays set, which keeps
      // refresh_live from queueing the component twice.
      start_queue_[waiting++] = start_queue_[i];
      continue;
    }
    // Set before the hook runs: a component that switches itself off and on inside on_start would
    // otherwise be queued to start again.
    c->started_ = true;
    c->start_queued_ = false;
    c->on_start();
  }
  start_queue_.resize(waiting);
}

template <void (Component::*Hook)()>
void World::run_hook_list(int list) {
  // Components added during the pass have not started and are skipped by the test below.
  // The list is read afresh at each step: a hook may add to it, moving its memory.
  const std::vector<Component*>& hooks = hook_lists_[list];
  // Fixed before the pass, so entries appended by a hook are left for a later pass. Removal nulls
  // an entry without shifting the rest, which keeps indexes below this count valid.
  const std::size_t count = hooks.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = hooks[i];
    if (c != nullptr && c->live_ && c->started_) {
      (c->*Hook)();
    }
  }
}

// The map is ordered by due time and then sequence, so calls due at the same moment run in the
// order they were scheduled. A call whose target is gone is dropped without running.
void World::run_due_calls() {
  const double now = time_.scaled_time_ + kTimeEpsilon;
  // Without this limit, a call that reschedules itself with zero delay would keep this loop going
  // forever.
  const std::uint64_t horizon = next_sequence_;  // calls scheduled now wait for a later pass
  for (auto it = calls_.begin(); it != calls_.end() && it->first.first <= now;) {
    if (it->second.sequence >= horizon) {
      ++it;
      continue;
    }
    // Copied out and erased before it runs, so the operation can cancel or schedule calls, itself
    // included, without touching the entry in use.
    DelayedCall call = it->second;
    it = calls_.erase(it);
    if (Component* target = call.target.get()) {
      if (call.operation) {
        call.operation->call(*target, call.arg);
      } else {
        call.member.invoke(*target, call.member, call.arg);
      }
    }
    it = calls_.begin();  // the call may have scheduled or cancelled others
    // Steps over calls scheduled during this pass that are already due; they sort among the older
    // ones but have to wait.
    while (it != calls_.end() && it->second.sequence >= horizon && it->first.first <= now) {
      ++it;
    }
  }
}

// Due routines are first noted by time and sequence, then looked up again one by one, because a
// resume may add or erase entries and so invalidate iterators into routines_.
void World::run_due_routines() {
  const double now = time_.scaled_time_ + kTimeEpsilon;
  std::vector<std::pair<std::pair<double, std::uint64_t>, std::uint64_t>> due;
  for (const RunningRoutine& r : routines_) {
    // The frame test allows one resume per frame: a routine started or resumed in this frame waits
    // for a later one even when its wait is zero.
    if (r.routine.valid() && r.wait_frame < time_.frame_count_ && r.due <= now && r.owner.get()) {
      due.push_back({{r.due, r.sequence}, r.sequence});
    }
  }
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    const std::uint64_t sequence = entry.second;  // clang cannot capture structured bindings
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RunningRoutine& r) { return r.sequence == sequence; });
    if (it == routines_.end() || !it->routine.valid() || !it->owner.get()) {
      continue;
    }
    // Move the coroutine out while it runs: it may start or stop routines (even its own).
    Routine routine = std::move(it->routine);
    bool more = routine.resume();
    it = std::find_if(routines_.begin(), routines_.end(),
                      [&](const RunningRoutine& r) { return r.sequence == sequence; });
    if (it == routines_.end()) {
      continue;  // stopped while it ran; `routine` is destroyed here, after its resume
    }
    if (more && it->owner.get()) {
      it->routine = std::move(routine);
      // The next wait counts from the current scaled time, not from the old due time, so lateness
      // is not made up.
      it->due = time_.scaled_time_ + it->routine.wait_seconds();
      it->wait_frame = time_.frame_count_;
    } else {
      routines_.erase(it);
    }
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.routine.valid(); });
}

void World::apply_removals() {
  const double now = time_.scaled_time_ + kTimeEpsilon;
  // Removal hooks may call remove(), which appends here; the size is read at each turn, so an
  // immediate request made by such a hook is carried out in this same pass.
  for (std::size_t i = 0; i < removals_.size(); ++i) {
    if (removals_[i].due > now) {
      continue;
    }
    ObjectRef ref = removals_[i].object;
    // The entry is emptied before the hooks run, since the list may move in memory under them. The
    // erase below collects the emptied entries.
    removals_[i].object = ObjectRef();
    if (Object* o = ref.get()) {
      destroy_tree(*o);
    }
  }
  std::erase_if(removals_, [](const PendingRemoval& r) { return r.object.empty(); });
}

void World::compact_hook_lists() {
  if (!hook_lists_dirty_) {
    return;
  }
  hook_lists_dirty_ = false;
  for (int list = 0; list < 3; ++list) {
    std::vector<Component*>& hooks = hook_lists_[list];
    std::size_t out = 0;
    for (Component* c : hooks) {
      if (c) {
        // A component finds its entry by this slot, so it must follow the move: A, null, B becomes
        // A, B and the slot of B goes from 2 to 1.
        c->hook_slot_[list] = static_cast<std::uint32_t>(out);
        hooks[out++] = c;
      }
    }
    hooks.resize(out);
  }
}

// --- objects ---------------------------------------------------------------------------

Object& World::create_object(std::string name, Object* parent) {
  std::uint32_t index;
  if (!free_slots_.empty()) {
    // A reused slot keeps the generation raised when its last object was destroyed, so handles to
    // that object do not resolve to the new one.
    index = free_slots_.back();
    free_slots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object.reset(new (object_pool_.take())
                        Object(*this, ObjectId{index, slot.generation}, std::move(name)));
  // The object lives in pool memory, not in the slot, so this reference stays good when hooks run
  // by wake() create more objects and slots_ grows.
  Object& object = *slot.object;
  if (parent) {
    object.parent_ = parent;
    object.transform_.parent_ = &parent->transform_;
    parent->children_.push_back(&object);
    if (parent->awake_) {
      wake(object);
    }
  } else {
    roots_.push_back(&object);
  }
  return object;
}

void World::wake(Object& object) {
  // Mark the whole tree awake first, then let activity flow down from its top.
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->awake_ = true;
    for (Object* c : o->children_) {
      stack.push_back(c);
    }
  }
  object.update_hierarchy_activity();
}

void World::awaken(Object& root) {
  // Waking an awake tree does nothing, so a repeated call is harmless.
  if (!root.awake_) {
    wake(root);
  }
}

Object* World::spawn(const Template& templ, const Vec3& position, const Quat& rotation) {
  Object* root = templ.build(*this);
  if (!root) {
    return nullptr;
  }
  // Placed before waking, so creation and enable hooks already see the spawn position and
  // rotation.
  root->transform().set_position(position);
  root->transform().set_rotation(rotation);
  ObjectRef ref = root->ref();
  awaken(*root);
  // Resolved again after the hooks have run: a root that no longer exists comes back as nullptr.
  return ref.get();
}

void World::remove(Object& object, double delay) {
  // An immediate removal is marked at once, a delayed one only when destroy_tree reaches it. At
  // scaled time 10, a delay of 2 gives a due time of 12, and a negative delay counts as 0.
  if (delay <= 0.0) {
    object.removal_pending_ = true;
  }
  removals_.push_back({object.ref(), time_.scaled_time_ + std::max(0.0, delay)});
}

void World::ObjectDelete::operator()(Object* object) const noexcept {
  // Read before the destructor runs, since the object cannot be asked for its world afterwards.
  World& world = object->world();
  object->~Object();
  world.object_pool_.give_back(object);
}

void* World::component_room(const std::type_info& type, std::size_t size, std::size_t alignment,
                            std::uint16_t& pool) {
  // The first request for a type makes its pool with that size and alignment; later requests take
  // from it and ignore theirs. The pool's index goes back to the caller, who needs it to return
  // the room.
  auto [at, fresh] = component_pool_of_.try_emplace(&type, std::uint16_t{0});
  if (fresh) {
    at->second = static_cast<std::uint16_t>(component_pools_.size());
    component_pools_.push_back(std::make_unique<Pool>(size, alignment));
  }
  pool = at->second;
  return component_pools_[pool]->take();
}

void World::give_back_component_room(void* room, std::uint16_t pool) {
  component_pools_[pool]->give_back(room);
}

void World::keep_across_loads(Object& object) {
  // The mark goes on the root because perform_scene_load looks at roots alone; the whole tree then
  // survives with it.
  object.root().kept_across_loads_ = true;
}

Object* World::resolve(ObjectId id) {
  if (id.index >= slots_.size()) {
    return nullptr;
  }
  const Slot& slot = slots_[id.index];
  // The generation tells apart objects that used the same slot: an id of slot 3, generation 1
  // gives nullptr once that slot stands at generation 2.
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

// Leading slashes are dropped, the first name is matched against the roots and the rest goes to
// the root's own find_path. Roots may share a name, so a root without the rest of the path does
// not end the search.
Object* World::find_path(std::string_view path) {
  while (!path.empty() && path.front() == '/') {
    path.remove_prefix(1);
  }
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Object* root : roots_) {
    if (root->name() == first) {
      if (slash == std::string_view::npos) {
        return root;
      }
      if (Object* found = root->find_path(path.substr(slash + 1))) {
        return found;
      }
    }
  }
  return nullptr;
}

void World::destroy_tree(Object& object) {
  // The lists are scratch kept from one removal to the next, taken for this removal: a
  // removal hook that removes more gets fresh ones. So a removal in a settled scene
  // allocates nothing.
  std::vector<Object*> subtree;
  std::vector<ObjectPtr> doomed;
  subtree.swap(removal_subtree_);
  doomed.swap(removal_doomed_);
  subtree.clear();
  subtree.push_back(&object);
  // 1. Leave the hierarchy's activity: disable hooks, routines end, indexes forget it.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->removal_pending_ = true;
    for (Object* c : subtree[i]->children_) {
      subtree.push_back(c);
    }
  }
  object.update_hierarchy_activity();
  // 2. Removal hooks, parents before children, while every handle still resolves.
  for (Object* o : subtree) {
    for (auto& c : o->components_) {
      // A component whose on_create never ran, because its object was never active, gets no
      // on_remove either.
      if (c->created_) {
        c->on_remove();
      }
    }
  }
  // 3. Unhook and free.
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    for (Object* p = object.parent_; p; p = p->parent_) {
      // Ancestors counted the marks of this subtree, so they give them back: an ancestor with 3,
      // losing a subtree with 2, keeps 1.
      p->transform_.mirrored_below_ -= object.transform_.mirrored_below_;
    }
    object.parent_ = nullptr;
    object.transform_.parent_ = nullptr;
  } else {
    root_removed(object);
  }
  for (Object* o : subtree) {
    for (auto& c : o->components_) {
      // Hook lists hold plain pointers, so their entries are nulled before the components are
      // freed.
      remove_from_hook_lists(*c);
      stop_routines(*c);
    }
  }
  for (Object* o : subtree) {
    Slot& slot = slots_[o->id_.index];
    ++slot.generation;
    // When the counter wraps round, 0 is skipped, as slots start at generation 1.
    if (slot.generation == 0) {
      slot.generation = 1;
    }
    doomed.push_back(std::move(slot.object));
    free_slots_.push_back(o->id_.index);
  }
  // Objects are destroyed only once no handle can reach them.
  doomed.clear();
  subtree.clear();
  // The cleared lists go back with their capacity, ready for the next removal.
  removal_subtree_.swap(subtree);
  removal_doomed_.swap(doomed);
}

// --- activity bookkeeping ---------------------------------------------------------------

void World::component_attached(Component& c) {
  // Joined at once, even on an inactive object, so the lists follow the order of attachment; the
  // passes skip the component until it is live and started.
  add_to_hook_lists(c);
  Object& o = *c.object_;
  if (o.active_in_hierarchy_) {
    // Indexed before on_create, so a find made from that hook can already return this component.
    add_to_find_index(c);
    c.created_ = true;
    c.on_create();
    refresh_live(c);
  }
}

// Live means enabled on an object active in the hierarchy. Callers may ask at any time, since an
// unchanged answer returns early. Watching systems hear of a component before its on_enable and
// after its on_disable, so both hooks run while the systems know it.
void World::refresh_live(Component& c) {
  bool live = c.enabled_ && c.object_->active_in_hierarchy_;
  if (live == c.live_) {
    return;
  }
  // Stored before hooks and watchers run, so a nested call made from one of them compares against
  // the new state.
  c.live_ = live;
  auto watchers = lifetime_watchers_.find(&c.type());
  const std::vector<System*>* systems =
      watchers == lifetime_watchers_.end() ? nullptr : &watchers->second;
  if (live) {
    // A component switched off and on again before its start is already queued, and one that has
    // started does not start twice.
    if (!c.started_ && !c.start_queued_) {
      c.start_queued_ = true;
      start_queue_.push_back(ComponentRef<Component>(&c));
    }
    if (systems) {
      for (System* system : *systems) {
        system->on_component_live(c);
      }
    }
    c.on_enable();
  } else {
    c.on_disable();
    if (systems) {
      for (System* system : *systems) {
        system->on_component_stopped(c);
      }
    }
  }
}

void World::watch_lifetimes(const TypeInfo& type, System& system) {
  std::vector<System*>& systems = lifetime_watchers_[&type];
  if (std::find(systems.begin(), systems.end(), &system) == systems.end()) {
    systems.push_back(&system);
  }
}

void World::object_activity_changed(Object& o) {
  if (o.active_in_hierarchy_) {
    // Both indexes are filled before the first hook, so hooks of this object can find it and its
    // components.
    add_to_tag_index(o);
    for (auto& c : o.components_) {
      add_to_find_index(*c);
    }
    // Creation hooks of every component first, then enable hooks.
    for (std::size_t i = 0; i < o.components_.size() && o.active_in_hierarchy_; ++i) {
      Component& c = *o.components_[i];
      if (!c.created_) {
        c.created_ = true;
        c.on_create();
      }
    }
    for (std::size_t i = 0; i < o.components_.size() && o.active_in_hierarchy_; ++i) {
      refresh_live(*o.components_[i]);
    }
  } else {
    // Disable hooks run first, while the object can still be found by type and tag; then its
    // routines end and the indexes drop it.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      refresh_live(*o.components_[i]);
    }
    for (auto& c : o.components_) {
      stop_routines(*c);
      remove_from_find_index(*c);
    }
    remove_from_tag_index(o);
  }
}

void World::tag_changed(Object& o, const std::string& old_tag) {
  // The index holds the active objects with a tag; an active object that had none joins it
  // now, one that is inactive joins when it becomes active.
  if (!o.active_in_hierarchy_) {
    return;
  }
  // The object already carries its new tag here, but the index entry is found through tag_, so the
  // old tag is put back for the removal.
  std::string current = std::move(o.tag_);
  o.tag_ = old_tag;
  remove_from_tag_index(o);
  o.tag_ = std::move(current);
  add_to_tag_index(o);
}

void World::insert_system(std::unique_ptr<System> system) {
  const Stage stage = system->stage();
  // The search gives the first system of a later stage, so systems of equal stage keep their order
  // of installation.
  auto after = std::upper_bound(systems_.begin(), systems_.end(), stage,
                                [](Stage s, const auto& other) { return s < other->stage(); });
  systems_.insert(after, std::move(system));
}

void World::set_system_of_type(const std::type_info& type, System* system) {
  for (SystemOfType& s : systems_by_type_) {
    if (*s.type == type) {
      // A later system of the same type takes over the lookup, while the earlier one stays in
      // systems_ and keeps running.
      s.system = system;
      return;
    }
  }
  systems_by_type_.push_back({&type, system});
}

void World::transform_moved(Object& o) {
  if (move_listener_) {
    move_listener_->on_moved(o);
  }
}

// The object and its ancestors are counted, so a transform's own count tells whether something at
// or below it is mirrored.
void World::mirror(Object& object) {
  for (Object* o = &object; o; o = o->parent_) {
    ++o->transform_.mirrored_below_;
  }
}

// Has to undo one earlier mirror() of the same object, or the counts up the tree go wrong.
void World::stop_mirroring(Object& object) {
  for (Object* o = &object; o; o = o->parent_) {
    --o->transform_.mirrored_below_;
  }
}

void World::root_added(Object& o) {
  roots_.push_back(&o);
}

void World::root_removed(Object& o) {
  std::erase(roots_, &o);
}

void World::add_to_hook_lists(Component& c) {
  const std::uint32_t hooks = c.type().hooks();
  for (int list = 0; list < 3; ++list) {
    if (hooks & kListHook[list]) {
      c.hook_slot_[list] = static_cast<std::uint32_t>(hook_lists_[list].size());
      hook_lists_[list].push_back(&c);
    }
  }
}

void World::remove_from_hook_lists(Component& c) {
  for (int list = 0; list < 3; ++list) {
    // UINT32_MAX means not in that list, so a second call changes nothing.
    if (c.hook_slot_[list] != UINT32_MAX) {
      hook_lists_[list][c.hook_slot_[list]] = nullptr;
      c.hook_slot_[list] = UINT32_MAX;
      hook_lists_dirty_ = true;
    }
  }
}

void World::add_to_find_index(Component& c) {
  find_index_[&c.type()].add(c);
}

void World::remove_from_find_index(Component& c) {
  if (c.find_slot_ != UINT32_MAX) {
    find_index_[&c.type()].remove(c);
  }
}

void World::add_to_tag_index(Object& o) {
  // Objects without a tag are not indexed, and a slot already set means the object is listed.
  if (o.tag_.empty() || o.tag_slot_ != UINT32_MAX) {
    return;
  }
  auto& list = tag_index_[o.tag_];
  o.tag_slot_ = static_cast<std::uint32_t>(list.size());
  list.push_back(&o);
}

// The last object fills the gap: removing A from A, B, C leaves C, B, with C's slot now 0. The
// order of a tag's list therefore changes with removals.
void World::remove_from_tag_index(Object& o) {
  if (o.tag_slot_ == UINT32_MAX) {
    return;
  }
  auto& list = tag_index_[o.tag_];
  Object* last = list.back();
  list[o.tag_slot_] = last;
  last->tag_slot_ = o.tag_slot_;
  list.pop_back();
  // Cleared last, because when the object is itself the last in the list the line that moves the
  // slot has just written to it.
  o.tag_slot_ = UINT32_MAX;
}

// --- find --------------------------------------------------------------------------------

FindList* World::find_list(const TypeInfo& type) const {
  auto it = find_index_.find(&type);
  return it == find_index_.end() ? nullptr : &it->second;
}

Component* World::find(const TypeInfo& type) {
  const FindList* list = find_list(type);
  return list ? list->first() : nullptr;
}

const std::vector<Object*>& World::find_all_with_new_tag(std::string_view tag) {
  auto it = tag_index_.find(tag);
  if (it == tag_index_.end()) {
    return kNoObjects;
  }
  // Points at the map's own element, which stays in place when the map grows. An unknown tag
  // leaves the remembered one alone.
  last_tag_ = &*it;
  return it->second;
}

// --- scenes --------------------------------------------------------------------------------

bool World::load_scene(int build_number) {
  if (!build_list_.find(build_number)) {
    log_error("cannot load scene {}: no scene with that build number is in the build list",
              build_number);
    return false;
  }
  pending_load_ = build_number;
  return true;
}

bool World::load_scene(std::string_view name) {
  const SceneEntry* entry = build_list_.find(name);
  if (!entry) {
    log_error("cannot load scene '{}': no scene of that name is in the build list", name);
    return false;
  }
  // Stored as a number, so requests by name and by number share one pending slot and the later
  // replaces the earlier.
  pending_load_ = entry->build_number;
  return true;
}

void World::perform_scene_load() {
  const SceneEntry* entry = build_list_.find(*pending_load_);
  // Cleared before hooks run, so a load requested by one of them during this load is kept for the
  // next frame.
  pending_load_.reset();
  if (!entry) {
    return;
  }
  // Collected as handles first, because destroy_tree erases from roots_ and removal hooks run
  // between one root and the next.
  std::vector<ObjectRef> leaving;
  for (Object* root : roots_) {
    if (!root->kept_across_loads_) {
      leaving.push_back(root->ref());
    }
  }
  for (const ObjectRef& ref : leaving) {
    if (Object* o = ref.get()) {
      destroy_tree(*o);
    }
  }
  active_scene_ = {entry->build_number, entry->name};

  // New roots are appended after the survivors: with 2 kept roots and 3 built ones, indexes 2 to 4
  // are woken below.
  const std::size_t first_new = roots_.size();
  // Emptied before the build, so lines the builder reports stand ahead of the summary line.
  scene_errors_.clear();
  // An entry without a builder counts as loaded. After a failed build, the roots that were made
  // are still woken and the systems still hear of the load.
  if (entry->build && !entry->build(*this)) {
    std::string line =
        fmt::format("scene {} '{}' could not be built", entry->build_number, entry->name);
    log_error("{}", line);
    scene_errors_.push_back(std::move(line));
  }
  std::vector<ObjectRef> arrived;
  for (std::size_t i = first_new; i < roots_.size(); ++i) {
    arrived.push_back(roots_[i]->ref());
  }
  for (const ObjectRef& ref : arrived) {
    if (Object* o = ref.get()) {
      awaken(*o);
    }
  }
  for (auto& system : systems_) {
    system->on_scene_loaded(*this);
  }
}

// --- time ----------------------------------------------------------------------------------

bool World::call_later(Component& target, std::string_view operation, double delay,
                       std::int32_t arg) {
  const OperationInfo* op = target.type().find_operation(operation);
  if (!op) {
    log_error("{} has no operation named '{}' to call later", target.type().name(), operation);
    return false;
  }
  std::uint64_t sequence = next_sequence_++;
  // The key is the due time, then the sequence: at scaled time 5, a delay of 1.5 gives 6.5, and a
  // negative delay counts as 0.
  calls_.emplace(std::make_pair(time_.scaled_time_ + std::max(0.0, delay), sequence),
                 DelayedCall{ComponentRef<Component>(&target), op, {}, arg, sequence});
  return true;
}

void World::schedule_member(Component& target, const MemberCall& call, double delay,
                            std::int32_t arg) {
  std::uint64_t sequence = next_sequence_++;
  calls_.emplace(std::make_pair(time_.scaled_time_ + std::max(0.0, delay), sequence),
                 DelayedCall{ComponentRef<Component>(&target), nullptr, call, arg, sequence});
}

// Matches calls made by member pointer alone; those made by name carry an operation and are left
// to cancel_calls.
void World::cancel_member(Component& target, const MemberCall& call) {
  std::erase_if(calls_, [&](const auto& entry) {
    return entry.second.target.get() == &target && !entry.second.operation &&
           entry.second.member.same_as(call);
  });
}

void World::cancel_calls(Component& target, std::string_view operation) {
  std::erase_if(calls_, [&](const auto& entry) {
    return entry.second.target.get() == &target && entry.second.operation &&
           entry.second.operation->name == operation;
  });
}

// Counts calls scheduled by name; those made by member pointer are passed over.
int World::pending_calls(const Component& target, std::string_view operation) const {
  int n = 0;
  for (const auto& [key, call] : calls_) {
    if (call.target.get() == &target && call.operation && call.operation->name == operation) {
      ++n;
    }
  }
  return n;
}

// The routine runs its first stretch inside this call and is listed only if it has more to do. Its
// next resume comes in a later frame at the earliest.
void World::start_routine(Component& owner, Routine routine, std::string_view name) {
  if (!routine.valid() || !owner.object_->active_in_hierarchy_) {
    return;  // a routine cannot start on an inactive object
  }
  std::uint64_t sequence = next_sequence_++;
  ComponentRef<Component> ref(&owner);
  bool more = routine.resume();
  // That first stretch may have destroyed the owner or switched its object off, so the handle is
  // tested before owner is touched again.
  if (!more || !ref.get() || !owner.object_->active_in_hierarchy_) {
    return;
  }
  const double due = time_.scaled_time_ + routine.wait_seconds();
  routines_.push_back(
      {ref, std::string(name), std::move(routine), due, time_.frame_count_, sequence});
}

void World::stop_routines(Component& owner) {
  // Entries are erased, not resumed; a routine that is running right now has been moved
  // out of its entry and ends when its resume returns.
  std::erase_if(routines_,
                [&](const RunningRoutine& r) { return r.owner.get() == &owner || !r.owner.get(); });
}

int World::running_routines(const Component& owner) const {
  int n = 0;
  for (const RunningRoutine& r : routines_) {
    if (r.owner.get() == &owner) {
      ++n;
    }
  }
  return n;
}

void World::dispatch_trigger_entry(Object& a, Object& b) {
  ObjectRef ra = a.ref();
  ObjectRef rb = b.ref();
  // A hook may remove either object or attach components, so both handles are resolved again
  // before each component and the list is walked by index. Delivery to this side stops once one of
  // the two is gone.
  auto deliver = [](const ObjectRef& self, const ObjectRef& other) {
    Object* s = self.get();
    if (!s) {
      return;
    }
    for (std::size_t i = 0; i < s->components_.size(); ++i) {
      Object* o = other.get();
      s = self.get();
      if (!s || !o) {
        return;
      }
      Component& c = *s->components_[i];
      if ((c.type().hooks() & kHookTriggerEntry) && c.live_) {
        c.on_trigger_entry(*o);
      }
    }
  };
  deliver(ra, rb);
  deliver(rb, ra);
}

}  // namespace wb
