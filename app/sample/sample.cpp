/*
 * Describes three small components to the engine's type system and gives them their behaviour.
 * Each static_type builds its description once, in a function-local static, and later calls return
 * the same object; register_sample_types hands all three to a registry. The names given there also
 * serve calls by name: on_start of SampleTimer asks for "ring", which has to match the operation
 * its static_type describes.
 */
#include "app/sample/sample.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace app {

const wb::TypeInfo& SampleCounter::static_type() {
  static const wb::TypeInfo info = wb::describe<SampleCounter>("SampleCounter")
                                       .field("total", &SampleCounter::total)
                                       .field("panel", &SampleCounter::panel)
                                       .op("add", &SampleCounter::add)
                                       .op("close", &SampleCounter::close)
                                       .build();
  return info;
}

void SampleCounter::add(std::int32_t amount) {
  total += amount;
}

void SampleCounter::close() {
  // The panel reference can be empty; close() then does nothing.
  if (wb::Object* p = panel.get()) {
    p->set_active(false);
  }
}

const wb::TypeInfo& SampleTimer::static_type() {
  static const wb::TypeInfo info = wb::describe<SampleTimer>("SampleTimer")
                                       .field("delay", &SampleTimer::delay)
                                       .field("tick_every", &SampleTimer::tick_every)
                                       .field("max_ticks", &SampleTimer::max_ticks)
                                       .field("spark", &SampleTimer::spark)
                                       .field("spark_at", &SampleTimer::spark_at)
                                       .field("fired", &SampleTimer::fired)
                                       .field("ticks", &SampleTimer::ticks)
                                       .op("ring", &SampleTimer::ring)
                                       .build();
  return info;
}

// The delayed ring and the counting run side by side, and neither waits for the other.
void SampleTimer::on_start() {
  call_later("ring", delay);
  start_routine(count_ticks(), "count_ticks");
}

wb::Routine SampleTimer::count_ticks() {
  // The limit is tested before each wait, so a max_ticks of 0 ends the routine at once. With the
  // defaults, ticks goes 1, 2, 3 at about 0.5, 1.0 and 1.5 seconds.
  while (ticks < max_ticks) {
    co_await wb::wait_seconds(tick_every);
    ++ticks;
  }
}

void SampleTimer::ring() {
  fired = true;
  wb::log_info("sample timer rang");
  // Without a template, ringing only sets the flag and logs.
  if (spark) {
    world().spawn(*spark, spark_at, wb::identity_rotation());
  }
}

const wb::TypeInfo& SampleSpark::static_type() {
  static const wb::TypeInfo info =
      wb::describe<SampleSpark>("SampleSpark").field("life", &SampleSpark::life).build();
  return info;
}

void SampleSpark::on_start() {
  world().remove(object(), life);
}

void register_sample_types(wb::TypeRegistry& registry) {
  registry.add(SampleCounter::static_type());
  registry.add(SampleTimer::static_type());
  registry.add(SampleSpark::static_type());
}

}  // namespace app
