/*
 * Turns the hooks a component receives into text lines, each made of the recorder's label, a space
 * and a short word for the hook. A test gets its recorder from add_recorder, drives the World,
 * then empties the Journal with take() or take_no_steps() and compares the lines. Several
 * recorders can share one journal, which shows the order of hooks across objects.
 */
#pragma once
// A behaviour that writes every hook it receives into a shared list, so a test can assert
// the exact sequence of a frame.

#include <string>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace wb::test {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string line) { lines.push_back(std::move(line)); }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
  // The lines without physics steps, for tests about other hooks.
  std::vector<std::string> take_no_steps() {
    std::vector<std::string> out;
    for (std::string& l : take()) {
      // The size test comes first because size() - 5 would wrap round for a shorter line. "a step"
      // is dropped; "a ping" is kept.
      if (l.size() < 5 || l.compare(l.size() - 5, 5, " step") != 0) {
        out.push_back(std::move(l));
      }
    }
    return out;
  }
};

class Recorder : public Component {
  WB_TYPE(Recorder)
 public:
  Journal* journal = nullptr;
  std::string label;
  std::int32_t last_arg = 0;

  void on_create() override { note("create"); }
  void on_enable() override { note("enable"); }
  void on_start() override { note("start"); }
  void on_frame() override { note("frame"); }
  void on_after_frame() override { note("after"); }
  void on_physics_step() override { note("step"); }
  void on_trigger_entry(Object& other) override { note("trigger " + other.name()); }
  void on_disable() override { note("disable"); }
  void on_remove() override { note("remove"); }

  void ping() { note("ping"); }
  void ping_with(std::int32_t v) {
    last_arg = v;
    note("ping " + std::to_string(v));
  }

 private:
  void note(const std::string& what) {
    // journal is null until add_recorder sets it, after add<Recorder>() has returned, so a hook
    // before then leaves no line.
    if (journal) {
      journal->add(label + " " + what);
    }
  }
};

inline const TypeInfo& Recorder::static_type() {
  static const TypeInfo info = describe<Recorder>("Recorder")
                                   .field("label", &Recorder::label)
                                   .op("ping", &Recorder::ping)
                                   .op("ping_with", &Recorder::ping_with)
                                   .build();
  return info;
}

// Makes an awake object with a recorder labelled `label`.
inline Recorder& add_recorder(World& world, Journal& journal, const std::string& label,
                              Object* parent = nullptr, bool awake = true) {
  Object& o = world.create_object(label);
  Recorder& r = o.add<Recorder>();
  r.journal = &journal;
  r.label = label;
  // A parent takes precedence over `awake`: the object is only attached and awaken() is not called
  // here.
  if (parent) {
    o.set_parent(parent);
  } else if (awake) {
    world.awaken(o);
  }
  return r;
}

constexpr double kDt = 1.0 / 60.0;

}  // namespace wb::test
