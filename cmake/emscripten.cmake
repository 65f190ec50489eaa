# Toolchain file of the browser builds: Debian's emscripten, wherever em-config says it
# lives, with node as the emulator that runs the test programs and gtest's test listing.
# Emscripten's own setting adds --experimental-wasm-threads, which node 18 and later refuse,
# and node's fetch cannot read the .wasm file beside the program: both are left out.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE WB_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
if(NOT found EQUAL 0 OR NOT EXISTS "${WB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "emscripten not found (em-config EMSCRIPTEN_ROOT): run bash tools/web.sh build")
endif()
find_program(WB_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${WB_NODE};--no-experimental-fetch" CACHE STRING
    "Runs the test programs built to wasm")
include("${WB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# The dependencies built from Debian's source packages (tools/web/deps.sh) come first, before
# the sysroot's own SDL2 config, which would add -sUSE_SDL=2 and reach for a port download.
if(WB_WEB_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${WB_WEB_DEPS}")
  list(PREPEND CMAKE_PREFIX_PATH "${WB_WEB_DEPS}")
endif()
