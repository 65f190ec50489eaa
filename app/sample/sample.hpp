#pragma once
// The behaviours of the sample scene (content/scenes/sample.yaml), which shows the whole
// path from a scene file to objects, behaviours and the runner's output:
//
//   SampleCounter  adds the integer its button passes (add), closes its panel (close)
//   SampleTimer    rings once after `delay` seconds (a delayed call by name) and counts
//                  `ticks` every `tick_every` seconds up to `max_ticks` (a wait routine);
//                  ringing spawns the `spark` template at `spark_at`
//   SampleSpark    removes its object `life` seconds after it starts
//
// All times are scaled seconds: they stand still while the time scale is 0.

#include <cstdint>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/type_info.hpp"

namespace app {

class SampleCounter : public wb::Component {
  WB_TYPE(SampleCounter)
 public:
  std::int32_t total = 0;
  wb::ObjectRef panel;  // hidden by close()

  void add(std::int32_t amount);
  void close();
};

class SampleTimer : public wb::Component {
  WB_TYPE(SampleTimer)
 public:
  float delay = 1.5f;
  float tick_every = 0.5f;
  std::int32_t max_ticks = 3;
  std::shared_ptr<const wb::Template> spark;
  wb::Vec3 spark_at{0.0f};

  bool fired = false;
  std::int32_t ticks = 0;

  void on_start() override;
  void ring();

 private:
  wb::Routine count_ticks();
};

class SampleSpark : public wb::Component {
  WB_TYPE(SampleSpark)
 public:
  float life = 2.0f;

  void on_start() override;
};

void register_sample_types(wb::TypeRegistry& registry);

}  // namespace app
