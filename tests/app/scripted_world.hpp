#pragma once
// The fixture of tests that drive the runner's commands over a world they build
// themselves: the world, its type registry, and an interpreter over them whose printed
// lines land in `out`. The test's constructor adds the systems, types and objects.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands.hpp"
#include "app/driver/driver.hpp"
#include "app/driver/script_source.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"

namespace app::test {

class ScriptedWorld : public ::testing::Test {
 protected:
  // Errors name `script_name`; every `frames` step lasts `frame_time` seconds.
  ScriptedWorld(std::string script_name, double frame_time)
      : commands{world, types, std::move(script_name)} {
    commands.set_frame_time(frame_time);
    commands.set_output([this](std::string_view line) { out.emplace_back(line); });
  }

  // Runs a script to its end, its frames too, as the runner does but without a frame
  // before the first line; the printed lines land in `out`. Returns its exit code.
  int run(const std::string& script) {
    out.clear();
    std::istringstream in(script);
    Driver driver(world, FrameClock::fixed(commands.frame_time()));
    ScriptSource source(commands, in, ScriptSource::AtEnd::end_run, 0);
    driver.add_source(source);
    return run_to_end(driver);
  }

  wb::World world;
  wb::TypeRegistry types;
  CommandInterpreter commands;
  std::vector<std::string> out;
};

}  // namespace app::test
