# Runs `wildbite check` on a content folder that has mistakes: it must exit with 1 and
# list exactly the errors of EXPECTED, one per line.
execute_process(COMMAND ${WILDBITE} check --content ${CONTENT_DIR}
                OUTPUT_VARIABLE printed ERROR_VARIABLE log RESULT_VARIABLE code TIMEOUT 60)
file(READ ${EXPECTED} expected)
if(NOT printed STREQUAL expected OR NOT code STREQUAL "1")
  message(FATAL_ERROR "check printed (exit ${code}):\n${printed}--- expected (exit 1):\n"
                      "${expected}--- standard error:\n${log}")
endif()
