/*
 * Lets the page's JavaScript run commands on the game and get the printed lines back as one
 * string.
 */
#include "app/windowed/page_commands.hpp"

#include <emscripten/emscripten.h>

#include <string_view>
#include <utility>

namespace {

// Module.wbCommand(LINE) runs LINE on `owner` (its answer comes back as a string).
EM_JS(void, offer_page_hook, (app::PageCommands * owner), {
  Module['wbCommand'] = function(line) {
    return ccall('wb_page_command', 'string', [ 'number', 'string' ], [ owner, String(line) ]);
  };
});

EM_JS(void, withdraw_page_hook, (), { delete Module['wbCommand']; });

}  // namespace

namespace app {

PageCommands::PageCommands(std::unique_ptr<CommandInterpreter> commands)
    : commands_(std::move(commands)) {
  commands_->set_output([this](std::string_view line) {
    print_to_stdout(line);
    // The newline goes before every line but the first: "a" then "b" gives "a\nb", with none at
    // the end.
    if (!answer_.empty()) {
      answer_ += '\n';
    }
    answer_ += line;
  });
  // The page keeps this raw address, so the object must stay alive until its destructor removes
  // the hook.
  offer_page_hook(this);
}

PageCommands::~PageCommands() {
  withdraw_page_hook();
}

const std::string& PageCommands::run(const char* line) {
  answer_.clear();
  commands_->run_line(line, ++line_number_);
  commands_->take_frames_asked();
  return answer_;
}

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE const char* wb_page_command(app::PageCommands* commands,
                                                            const char* line) {
  // The pointer leads into answer_, which the next command clears; ccall makes its JavaScript
  // string from it before that.
  return commands->run(line).c_str();
}
