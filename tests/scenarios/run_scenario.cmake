# Runs one runner scenario and compares what it prints with what it must print.
#
#   cmake -DWILDBITE=path -DNAME=sample_button -DSOURCE_DIR=dir -DCONTENT_DIR=dir
#         -DWORK_DIR=dir -P run_scenario.cmake
#
# NAME.script runs in `wildbite --headless --script NAME.script` from SOURCE_DIR, with
# --content CONTENT_DIR and a fresh, empty --data-dir and --cache-dir under WORK_DIR. Its standard output
# must equal NAME.expected byte for byte. Header comments of the script change the run:
#   # args: --scene Sample      more options for wildbite
#   # exit: 2                   the exit code it must end with (0 when not given)
#   # stdin                     feed the script on standard input (--script -)

foreach(var WILDBITE NAME SOURCE_DIR CONTENT_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_scenario.cmake needs -D${var}=...")
  endif()
endforeach()

set(script ${SOURCE_DIR}/${NAME}.script)
set(expected_file ${SOURCE_DIR}/${NAME}.expected)
file(STRINGS ${script} header REGEX "^# (args|exit|stdin)")
set(extra_args)
set(expected_code 0)
set(use_stdin OFF)
foreach(line IN LISTS header)
  if(line MATCHES "^# args: (.*)$")
    separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND extra_args ${more})
  elseif(line MATCHES "^# exit: ([0-9]+)$")
    set(expected_code ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# stdin$")
    set(use_stdin ON)
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)

if(use_stdin)
  execute_process(
    COMMAND ${WILDBITE} --headless --content ${CONTENT_DIR} --data-dir ${WORK_DIR}/data
            --cache-dir ${WORK_DIR}/cache
            ${extra_args} --script -
    WORKING_DIRECTORY ${SOURCE_DIR}
    INPUT_FILE ${script}
    OUTPUT_VARIABLE printed ERROR_VARIABLE log RESULT_VARIABLE code TIMEOUT 120)
else()
  execute_process(
    COMMAND ${WILDBITE} --headless --content ${CONTENT_DIR} --data-dir ${WORK_DIR}/data
            --cache-dir ${WORK_DIR}/cache
            ${extra_args} --script ${NAME}.script
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE printed ERROR_VARIABLE log RESULT_VARIABLE code TIMEOUT 120)
endif()

file(READ ${expected_file} expected)
set(failed OFF)
if(NOT printed STREQUAL expected)
  file(WRITE ${WORK_DIR}/printed.txt "${printed}")
  message(SEND_ERROR "${NAME}: the output differs from ${NAME}.expected\n"
                     "--- expected\n${expected}--- printed (also in ${WORK_DIR}/printed.txt)\n"
                     "${printed}---")
  set(failed ON)
endif()
if(NOT code STREQUAL expected_code)
  message(SEND_ERROR "${NAME}: exit code ${code}, expected ${expected_code}")
  set(failed ON)
endif()
if(failed)
  message(FATAL_ERROR "${NAME}: standard error was:\n${log}")
endif()
