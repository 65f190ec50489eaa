// libFuzzer target for the runner's script reading: any bytes, split into lines, go
// through the word splitter, the target and member-path parsers and the number readers,
// then through the command interpreter over a small sample world. Nothing may crash,
// hang or leak; every line ends as a command or an error line.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   ./build/fuzz/fuzz/script_parser_fuzz fuzz/corpus/script_parser -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.hpp"
#include "app/sample/sample.hpp"
#include "app/script_parser.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace {

void exercise_parsers(std::string_view line) {
  std::vector<std::string> words;
  std::string reason;
  if (!app::split_words(line, words, reason)) {
    return;
  }
  for (const std::string& w : words) {
    app::Target target;
    app::MemberPath path;
    std::int64_t i = 0;
    double d = 0;
    bool b = false;
    (void)app::parse_target(w, target, reason);
    (void)app::parse_member_path(w, path, reason);
    if (app::parse_real(w, d)) {
      (void)app::format_real(d);
    }
    (void)app::parse_int(w, i);
    (void)app::parse_bool(w, b);
  }
}

// Commands that only run frames (and could be told to run billions) are parsed, not run.
bool runs_frames(std::string_view line) {
  app::CommandLine c;
  std::string reason;
  return app::parse_command_line(line, c, reason) &&
         (c.name == "frames" || c.name == "wait" || c.name == "load");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    wb::set_console_enabled(false);
    return true;
  }();
  (void)quiet;

  wb::TypeRegistry types;
  app::register_sample_types(types);
  wb::World world;
  wb::Object& counter = world.create_object("Counter");
  counter.add<app::SampleCounter>();
  wb::Object& panel = world.create_object("Panel", &counter);
  counter.get<app::SampleCounter>()->panel = panel.ref();
  counter.set_tag("Player");
  world.awaken(counter);
  wb::Object& timer = world.create_object("Timer");
  timer.add<app::SampleTimer>();
  world.awaken(timer);

  app::CommandInterpreter commands(world, types, "fuzz");
  std::size_t printed = 0;
  commands.set_output([&](std::string_view line) { printed += line.size(); });

  std::string_view text(reinterpret_cast<const char*>(data), size);
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    exercise_parsers(line);
    if (!runs_frames(line)) {
      (void)commands.run_line(line, number);
    }
  }
  world.frame(1.0 / 60.0);
  return 0;
}
