# Runs the game headless with the dynamic loader telling every library it loads, and fails
# if SDL is among them.  cmake -DWILDBITE=path -DCONTENT_DIR=dir -DWORK_DIR=dir -P this
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs
                        ${WILDBITE} --headless --frames 1 --content ${CONTENT_DIR}
                        --data-dir ${WORK_DIR} --cache-dir ${WORK_DIR}/cache
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE loaded TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the headless run failed (exit ${code})")
endif()
string(FIND "${loaded}" "calling init: " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the loader said nothing of what it loaded (LD_DEBUG=libs)")
endif()
string(REGEX MATCH "[^ \n]*libSDL2[^ \n]*" sdl "${loaded}")
if(sdl)
  message(FATAL_ERROR "a headless run loaded ${sdl}")
endif()
