# The WebAssembly builds (presets web and web-node): Debian's emscripten and the libraries
# tools/web/deps.sh built from Debian's source packages. The game throws and catches in its
# loaders, so C++ exceptions are on; SDL comes from that prefix, never from emscripten's
# port (whose default also puts SDL 1's headers on the path). No threads: the page needs no
# cross-origin isolation, and the ad networks report in order at the queue's flush.
set(WB_WEB_HOST browser CACHE STRING "Where the programs built to wasm run: browser or node")
set_property(CACHE WB_WEB_HOST PROPERTY STRINGS browser node)

set(WB_NO_THREADS ON)
add_compile_definitions(WB_NO_THREADS)
add_compile_options(-fexceptions -sUSE_SDL=0)
# Its libc++ 13 has coroutines only as the TS (engine/core/routine.hpp), which clang 14
# still takes with a warning.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1)

if(WB_WEB_HOST STREQUAL "browser")
  # The program is a page: its canvas is the display.
  set(WB_PAGE ON)
  add_compile_definitions(WB_PAGE)
endif()
if(WB_WEB_HOST STREQUAL "node")
  # Programs run by node see the real file system and the environment, as native ones do,
  # and exit with their own code once main returns.
  add_link_options(-sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                   "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/node_environment.js")
endif()
