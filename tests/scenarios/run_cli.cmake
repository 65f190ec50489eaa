# The program's own refusals: each case must end with exit code 1 and say why in one line
# on standard error.  cmake -DWILDBITE=path -DCONTENT_DIR=dir -DWORK_DIR=dir -P run_cli.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(data --data-dir ${WORK_DIR} --cache-dir ${WORK_DIR}/cache)
set(failures "")

function(expect_refusal message)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE printed ERROR_VARIABLE said
                  RESULT_VARIABLE code TIMEOUT 60)
  string(FIND "${said}" "${message}" at)
  if(NOT code STREQUAL "1" OR at EQUAL -1)
    set(failures "${failures}\n${ARGN}\n  exit ${code}, said: ${said}  expected exit 1 and: ${message}"
        PARENT_SCOPE)
  endif()
endfunction()

expect_refusal("wildbite: no display found; use --headless to run without a window"
               ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${WILDBITE} ${data})
expect_refusal("wildbite: --headless needs --frames N, --script FILE, --monkey SECONDS, --autoplay or --replay FILE"
               ${WILDBITE} --headless ${data})
expect_refusal("wildbite: cannot read the script ${WORK_DIR}/missing.script"
               ${WILDBITE} --headless --script ${WORK_DIR}/missing.script ${data})
expect_refusal("wildbite: cannot read the script ${WORK_DIR}: it is a folder"
               ${WILDBITE} --headless --script ${WORK_DIR} ${data})
expect_refusal("wildbite: the content folder ${CONTENT_DIR}/../tests/scenarios/bad_content has 10 errors"
               ${WILDBITE} --headless --frames 5 --content ${CONTENT_DIR}/../tests/scenarios/bad_content ${data})
expect_refusal("wildbite: no scene Nowhere in the build list"
               ${WILDBITE} --headless --frames 1 --scene Nowhere --content ${CONTENT_DIR} ${data})
expect_refusal("wildbite: no content folder at ${WORK_DIR}/nowhere"
               ${WILDBITE} --headless --frames 1 --content ${WORK_DIR}/nowhere ${data})
foreach(dt 0 nan inf -inf 1e300 0.5 fast)
  expect_refusal("--dt: expected a frame length from 0.0001 to 0.333333 seconds, found '${dt}'"
                 ${WILDBITE} --headless --frames 1 --dt ${dt} ${data})
endforeach()
foreach(seconds nan inf -1 1e300)
  expect_refusal("--monkey: expected a number of seconds from 0 to 604800, found '${seconds}'"
                 ${WILDBITE} --headless --monkey ${seconds} ${data})
endforeach()
expect_refusal("--platform" ${WILDBITE} --headless --frames 1 --platform amiga ${data})
expect_refusal("wildbite: --screenshot needs the window"
               ${WILDBITE} --headless --frames 1 --screenshot ${WORK_DIR}/a.png ${data})
file(WRITE ${WORK_DIR}/ads.txt "# a settings file with a mistake on its second line\nadmob fill 2\n")
expect_refusal("wildbite: ${WORK_DIR}/ads.txt:2: expected a fill rate from 0 to 1, found '2'"
               ${WILDBITE} --headless --frames 1 --content ${CONTENT_DIR} --ad-settings ${WORK_DIR}/ads.txt ${data})
expect_refusal("wildbite: ${WORK_DIR}/no-ads.txt: cannot read the ad settings file"
               ${WILDBITE} --headless --frames 1 --content ${CONTENT_DIR} --ad-settings ${WORK_DIR}/no-ads.txt ${data})
file(WRITE ${WORK_DIR}/old.tape "wildbite-input 2\nseed 1\nend 10\n")
expect_refusal("wildbite: ${WORK_DIR}/old.tape:1: an input tape of version 2, this program plays version 1 only; record the run again"
               ${WILDBITE} --headless --replay ${WORK_DIR}/old.tape --content ${CONTENT_DIR} ${data})
expect_refusal("wildbite: cannot read the input tape ${WORK_DIR}/missing.tape"
               ${WILDBITE} --headless --replay ${WORK_DIR}/missing.tape ${data})
# Neither a device nor a folder is read as a tape or as ad settings.
expect_refusal("wildbite: cannot read the input tape /dev/zero: it is a device, not a file"
               ${WILDBITE} --headless --replay /dev/zero ${data})
expect_refusal("wildbite: cannot read the input tape ${WORK_DIR}: it is a folder"
               ${WILDBITE} --headless --replay ${WORK_DIR} ${data})
expect_refusal("wildbite: /dev/zero: cannot read the ad settings file: it is a device, not a file"
               ${WILDBITE} --headless --frames 1 --content ${CONTENT_DIR} --ad-settings /dev/zero ${data})
expect_refusal("wildbite: ${WORK_DIR}: cannot read the ad settings file: it is a folder"
               ${WILDBITE} --headless --frames 1 --content ${CONTENT_DIR} --ad-settings ${WORK_DIR} ${data})
expect_refusal("wildbite: --record in the runner needs --autoplay or --replay"
               ${WILDBITE} --headless --frames 1 --record ${WORK_DIR}/a.tape ${data})

if(failures)
  message(FATAL_ERROR "refusals that did not happen as expected:${failures}")
endif()
